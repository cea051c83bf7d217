// The command line takes any arguments: NUL bytes split the input into argv. Options are either
// read or refused with a message, and what is read keeps its documented ranges.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"dominoes"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto options = app::ParseOptions(static_cast<int>(args.size()), argv.data());
  if (!options) {
    if (options.error().message.empty()) fuzzing::Fail("a refusal without a message");
    return 0;
  }
  const app::Options& o = *options;
  if (o.frames && (*o.frames < 0)) fuzzing::Fail("a negative frame count");
  if (o.screenWidth < 16 || o.screenHeight < 16 || o.screenWidth > 8192 || o.screenHeight > 8192)
    fuzzing::Fail("a screen size out of range");
  for (const auto& [key, value] : o.prefs)
    if (key.empty()) fuzzing::Fail("a preference without a key");
  return 0;
}
