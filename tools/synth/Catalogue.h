#pragma once
// Every clip of the game's sound vocabulary, by the name the sound service uses for it.
#include <span>
#include <string_view>

#include "tools/synth/Sound.h"

namespace synth {

struct ClipRecipe {
  std::string_view name;  ///< also the file name without ".wav"
  Sound (*make)();
};

/// The fixed list, effects first; rendering any entry gives the same bytes on every run.
std::span<const ClipRecipe> Catalogue();

}  // namespace synth
