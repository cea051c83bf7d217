/*
 * Passes the active scene's name to the ViewManager, which must exist by then.
 */
#include "screens/SceneStartReporter.h"

#include "platform/core/Runtime.h"
#include "screens/ViewManager.h"

namespace Tarquel {

void SceneStartReporter::Start() { ViewManager::Instance->OnLoadingSceneDone(runtime().scenes().ActiveSceneName()); }

}  // namespace Tarquel
