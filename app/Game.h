#pragma once
// The application: the platform services it owns, the scenes it registers, and its main loop.
#include <memory>
#include <string>

#include "app/Options.h"

namespace app {

/// Runs the game with `options`; returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
