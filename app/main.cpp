// dominoes: the game, windowed or headless (see --help).
#include <malloc.h>

#include <iostream>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  // Blocks of 256 KiB and more come from the system and go back to it when freed. By default the
  // threshold rises with every such block freed, and the buffers a software renderer makes and
  // frees each frame then stay in the heap: about 14 MiB of resident memory in play.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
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
