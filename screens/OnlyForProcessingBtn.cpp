/*
 * Each activation starts a coroutine that waits on the unscaled clock, then deactivates its own
 * object.
 */
#include "screens/OnlyForProcessingBtn.h"

#include "platform/core/GameObject.h"

namespace Tarquel {

void OnlyForProcessingBtn::OnEnable() { StartCoroutine(StartCorot()); }

platform::Task OnlyForProcessingBtn::StartCorot() {
  co_await platform::WaitForSecondsRealtime(5.0);
  gameObject().SetActive(false);
}

}  // namespace Tarquel
