// dominoes: the game, windowed or headless (see --help).
#include <iostream>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  auto options = app::ParseOptions(argc, argv);
  if (!options) {
    platform::LogError(options.error().message);
    return 2;
  }
  if (options->help) {
    std::cout << app::HelpText();
    return 0;
  }
  if (options->version) {
    std::cout << "dominoes " << DOMINOES_VERSION << '\n';
    return 0;
  }
  return app::RunGame(*options);
}
