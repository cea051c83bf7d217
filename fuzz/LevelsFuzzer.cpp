// The level reader takes any levels file beside the authored themes and pack templates: it either
// reads records whose pack references all name loaded templates, or refuses with the file's name.
#include <filesystem>

#include "ContentFuzzer.h"
#include "gameplay/IngameScene.h"
#include "platform/core/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::GameContentRuntime* content = [] {
    auto* c = new fuzzing::GameContentRuntime();
    std::filesystem::create_directories(fuzzing::ScratchDir() / "levels");
    std::filesystem::copy_file(fuzzing::GameContentRuntime::ContentDir() + "/environments.json",
                               fuzzing::ScratchDir() / "levels" / "environments.json",
                               std::filesystem::copy_options::overwrite_existing);
    return c;
  }();
  const std::filesystem::path file = fuzzing::WriteInput("levels/levels.json", data, size);
  auto levels = Tarquel::LoadIngameContent(content->runtime, file.parent_path().string());
  if (!levels) {
    if (levels.error().message.find("levels.json") == std::string::npos) fuzzing::Fail("a refusal that does not name the file");
    return 0;
  }
  for (const Tarquel::LevelConfig& level : levels->levels)
    for (const auto& pack : level.listDominoPackTemplate)
      if (pack && &pack->scene() != &content->runtime.templates()) fuzzing::Fail("a pack that is not a template");
  return 0;
}
