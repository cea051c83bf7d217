// The screen layout reader takes any layout, with the game's screen controllers among its
// components: it either builds one element tree under its parent or refuses, naming the file, and
// leaves the parent as it was. The parent stays inactive: a layout is read here, not played (its
// controllers would wake without the services the game gives them).
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiSystem.h"
#include "screens/ScreenComponents.h"
#include "platform/core/ComponentRegistry.h"

namespace {
struct Interface {
  platform::Runtime runtime;
  platform::ui::UiSystem ui{runtime};
  platform::ComponentRegistry registry;
  platform::GameObject* root = nullptr;
  Interface() {
    fuzzing::SilenceLog();
    Tarquel::RegisterScreenComponents(registry);
    runtime.Provide(&ui);
    runtime.input().SetScreenSize({540, 960});
    root = &runtime.activeScene().CreateObject("Interface");
    root->SetActive(false);
    root->AddComponent<platform::ui::Canvas>();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Interface* ui = new Interface();
  const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return 0;
  const size_t before = ui->root->children().size();
  auto layout = platform::ui::LoadLayout(doc, "fuzz.json", *ui->root, &ui->registry);
  if (!layout) {
    if (ui->root->children().size() != before) fuzzing::Fail("a refused layout left elements behind");
    if (layout.error().message.rfind("fuzz.json", 0) != 0) fuzzing::Fail("a refusal that does not name the file");
    return 0;
  }
  if (layout->root == nullptr || ui->root->children().size() != before + 1) fuzzing::Fail("not one element tree");
  (void)layout->Find("playButtonTrans");
  ui->runtime.Destroy(*layout->root);
  return 0;
}
