// The template reader takes any templates file: it either adds its roots to the template scene or
// refuses, naming the file, and leaves the template scene as it was.
#include "ContentFuzzer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::GameContentRuntime* content = new fuzzing::GameContentRuntime();
  platform::Runtime& runtime = content->runtime;
  const size_t before = runtime.templates().roots().size();
  const std::filesystem::path file = fuzzing::WriteInput("templates.json", data, size);
  auto roots = platform::LoadTemplates(file.string(), runtime, content->registry);
  if (!roots) {
    if (runtime.templates().roots().size() != before) fuzzing::Fail("a refused file left templates behind");
    if (roots.error().message.find(file.string()) == std::string::npos) fuzzing::Fail("a refusal that does not name the file");
    return 0;
  }
  if (runtime.templates().roots().size() != before + roots->size()) fuzzing::Fail("roots and templates disagree");
  for (platform::GameObject* root : *roots) runtime.Destroy(*root);
  if (runtime.templates().roots().size() != before) fuzzing::Fail("templates survive their destruction");
  return 0;
}
