#pragma once
// The player's progress as a small versioned JSON file, to take it to another machine:
// coins, level, the selected character, owned characters and themes, the daily reward's state and
// the switches. Reading checks the whole file before anything is written, and the writing is one
// store transaction, so a bad file changes nothing.
//
// {"game": "tarquel-dominoes-progress", "version": 1,
//  "coins": 120, "level": 7, "selectedCharacter": 0,
//  "characters": {"<name>": true, ...}, "themes": {"GREEN": true, ...},
//  "dailyReward": {"DAY_1": {"claimed": true, "time": "2026:12:24:9:30:0"}, ...},  (either or both)
//  "switches": {"sound": true, "music": true, "reducedMotion": false, "colourSafeTiles": false,
//               "fullscreen": false}}
//
// Ownership, days and switches are written only when the store holds them; a missing entry is left
// to the game's own first set-up on the other machine, and importing leaves that key as it is.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "platform/store/PreferenceStore.h"

namespace app {

inline constexpr const char* kProgressFormat = "tarquel-dominoes-progress";
inline constexpr int kProgressVersion = 1;

/// What the content says a progress file may name.
struct ProgressSchema {
  std::vector<std::string> characters;  ///< character names, in display order
  int32_t initialCoins = 0;             ///< the balance the game reads while none is stored
};

using ProgressWrites = std::vector<std::pair<std::string, platform::PreferenceStore::Value>>;

struct GameAssets;
/// The characters and the initial balance of the loaded content.
ProgressSchema SchemaOf(const GameAssets& assets);

nlohmann::json ExportProgress(const platform::PreferenceStore& store, const ProgressSchema& schema);

/// Checks the whole document and gives the store writes it means. The error lists every fault,
/// each with its place ("coins: must be 0 or more, got -5"; "characters.Zed: no such character").
platform::Result<ProgressWrites> CheckProgress(const nlohmann::json& progress, const ProgressSchema& schema);

/// Writes the file (a temporary beside it, then renamed, so a failed write leaves no half file).
platform::Status ExportProgressFile(const platform::PreferenceStore& store, const ProgressSchema& schema,
                                    const std::filesystem::path& file);
/// Reads and checks `file`, then applies it in one store transaction; the store is untouched on any error.
platform::Status ImportProgressFile(platform::PreferenceStore& store, const ProgressSchema& schema,
                                    const std::filesystem::path& file);

}  // namespace app
