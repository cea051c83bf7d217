/*
 * Moves the player's progress between the preference store and a JSON document. Export reads the
 * store through the same tables of names and keys that the check uses, so both directions agree on
 * the format. CheckProgress never touches the store: it turns a document into a list of writes, or
 * into one error that gathers the faults found. Import sets values only once that list exists,
 * then saves them together.
 */
#include "app/ProgressFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "app/GameScenes.h"
#include "gameplay/CharacterController.h"
#include "services/CoinManager.h"
#include "services/PlayerOptions.h"
#include "services/PreferenceKey.h"

namespace app {
namespace {

using nlohmann::json;
using Tarquel::PlayerOptions;
using Tarquel::PreferenceKey;

// Each name is both the key in the store and the name in the file, so changing one here breaks
// files and stores that already hold it.
constexpr const char* kThemes[] = {"GREEN", "BLUE", "GRAY", "YELLOW", "RED"};
// Days count from 1, so the names run from DAY_1 to DAY_9.
constexpr int kDays = 9;

// Pairs the name a switch has in the file with its key in the store, so either can differ from the
// other.
struct Switch {
  const char* name;
  const char* key;
};
constexpr Switch kSwitches[] = {{"sound", PreferenceKey::SOUND_PPK},
                                {"music", PreferenceKey::MUSIC_PPK},
                                {"reducedMotion", PlayerOptions::REDUCED_MOTION_PPK},
                                {"colourSafeTiles", PlayerOptions::COLOUR_SAFE_TILES_PPK},
                                {"fullscreen", PlayerOptions::FULLSCREEN_PPK}};

std::string Day(int i) { return "DAY_" + std::to_string(i); }

// The parser holds non-negative whole numbers as unsigned, so these are compared before any signed
// conversion: 18446744073709551615 read as int64_t would turn into -1 and pass. A number written
// as 1.0 is a float and is refused.
bool IsInt32(const json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  const int64_t n = v.get<int64_t>();
  return n >= INT32_MIN && n <= INT32_MAX;
}

// The stored time of a day: six whole numbers joined by ':' (year:month:day:hour:minute:second).
bool IsDayTime(const std::string& text) {
  // Empty text is a valid stored time, and export also falls back to it.
  if (text.empty()) return true;
  int fields = 1;
  bool digit = false;
  for (char c : text) {
    if (c == ':') {
      // A colon needs a digit before it, so "2026::24" and a leading colon fail.
      if (!digit) return false;
      ++fields;
      digit = false;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  // The last field needs a digit too. "2026:12:24:9:30:0" has five colons, which makes six fields.
  return digit && fields == 6;
}

// Collects every fault of a document, each with its place.
struct Faults {
  std::vector<std::string> list;
  void Add(const std::string& where, const std::string& what) { list.push_back(where + ": " + what); }
};

// Keeps one huge value from swamping the error message: beyond 40 bytes it shows the first 37 and
// three dots.
std::string Shown(const json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Reports names the format does not know, so a misspelt entry is an error and not silently
// dropped. `where` is empty at the top level; inside a section the fault reads like
// "dailyReward.DAY_10: unknown key".
void CheckKeys(const json& object, const std::string& where, const std::vector<std::string>& known, Faults& f) {
  for (const auto& [key, value] : object.items()) {
    (void)value;
    if (std::find(known.begin(), known.end(), key) == known.end())
      f.Add(where.empty() ? key : where + "." + key, "unknown key");
  }
}

}  // namespace

// The number of names gathered here is also what bounds selectedCharacter in CheckProgress.
ProgressSchema SchemaOf(const GameAssets& assets) {
  ProgressSchema schema;
  schema.initialCoins = assets.hub.initialCoins;
  for (const auto& character : assets.hub.characterControls)
    if (character) schema.characters.push_back(character->CharacterName());
  return schema;
}

// Coins, level and selected character are written even when the store lacks them, with defaults,
// because CheckProgress requires all three.
json ExportProgress(const platform::PreferenceStore& store, const ProgressSchema& schema) {
  json j;
  j["game"] = kProgressFormat;
  j["version"] = kProgressVersion;
  j["coins"] = store.GetInt(Tarquel::CoinManager::PPK_TOTALCOINS, schema.initialCoins);
  j["level"] = store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, 1);
  j["selectedCharacter"] = store.GetInt(PreferenceKey::SELECTED_CHARACTER_PPK, 0);
  // Set to an empty object first, so that a store without any of these keys gives {} here.
  j["characters"] = json::object();
  for (const std::string& name : schema.characters)
    if (store.HasKey(name)) j["characters"][name] = store.GetInt(name, 0) == 1;
  j["themes"] = json::object();
  for (const char* theme : kThemes)
    if (store.HasKey(theme)) j["themes"][theme] = store.GetInt(theme, 0) == 1;
  j["dailyReward"] = json::object();
  for (int i = 1; i <= kDays; ++i) {
    const std::string claimed = "CLAIMED_" + Day(i), time = "TIME_" + Day(i);
    // A day with neither key must be skipped before the next line, since indexing creates the
    // entry and CheckProgress refuses a day that holds nothing.
    if (!store.HasKey(claimed) && !store.HasKey(time)) continue;
    json& day = j["dailyReward"][Day(i)];
    if (store.HasKey(claimed)) day["claimed"] = store.GetInt(claimed, 0) == 1;
    if (store.HasKey(time)) day["time"] = store.GetString(time, "");
  }
  j["switches"] = json::object();
  for (const Switch& s : kSwitches)
    if (store.HasKey(s.key)) j["switches"][s.name] = store.GetInt(s.key, 0) == 1;
  return j;
}

// Goes on after a fault so that the player sees them together; the writes gathered so far are
// dropped if there is even one. Only a document that is not an object ends the check at once, as
// there are no fields to look into.
platform::Result<ProgressWrites> CheckProgress(const json& j, const ProgressSchema& schema) {
  if (!j.is_object()) return platform::Error{"not a JSON object"};
  Faults f;
  ProgressWrites writes;
  CheckKeys(j, "", {"game", "version", "coins", "level", "selectedCharacter", "characters", "themes", "dailyReward",
                    "switches"},
            f);
  // The contains test comes first because indexing a const object with a missing key is undefined.
  if (!j.contains("game") || j["game"] != kProgressFormat)
    f.Add("game", std::string("must be \"") + kProgressFormat + "\"" + (j.contains("game") ? ", got " + Shown(j["game"]) : ""));
  if (!j.contains("version") || !j["version"].is_number_integer())
    f.Add("version", "missing or not a whole number");
  else if (j["version"] != kProgressVersion)
    f.Add("version", "this game reads version " + std::to_string(kProgressVersion) + ", got " + Shown(j["version"]));

  // Checks a required number in the order presence, type, range, and stops at its first fault, so
  // each field adds either one fault or one write.
  auto whole = [&](const char* name, const char* key, int64_t low, int64_t high, const std::string& range) {
    if (!j.contains(name)) return f.Add(name, "missing");
    const json& v = j[name];
    if (!IsInt32(v)) return f.Add(name, "must be a whole number, got " + Shown(v));
    const int64_t n = v.get<int64_t>();
    if (n < low || n > high) return f.Add(name, "must be " + range + ", got " + std::to_string(n));
    writes.push_back({key, static_cast<int32_t>(n)});
  };
  whole("coins", Tarquel::CoinManager::PPK_TOTALCOINS, 0, INT32_MAX, "0 or more");
  whole("level", PreferenceKey::SAVED_LEVEL_PPK, 1, INT32_MAX, "1 or more");
  // With 5 characters the index may be 0 to 4. With none the upper bound is -1, so no index is
  // accepted.
  const int64_t characters = static_cast<int64_t>(schema.characters.size());
  whole("selectedCharacter", PreferenceKey::SELECTED_CHARACTER_PPK, 0, characters - 1,
        "from 0 to " + std::to_string(characters - 1));

  // A map of names to true or false, each name one the content knows.
  auto owned = [&](const char* section, const std::vector<std::string>& names, const char* what) {
    // A missing section adds no writes, which leaves those keys in the store as they are.
    if (!j.contains(section)) return;
    const json& m = j[section];
    if (!m.is_object()) return f.Add(section, "must be an object of names to true or false");
    for (const auto& [name, v] : m.items()) {
      const std::string where = std::string(section) + "." + name;
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        f.Add(where, std::string("no such ") + what);
      } else if (!v.is_boolean()) {
        f.Add(where, "must be true or false, got " + Shown(v));
      } else {
        // The name is itself the store key. True becomes 1, the value that export reads back as
        // true.
        writes.push_back({name, v.get<bool>() ? 1 : 0});
      }
    }
  };
  owned("characters", schema.characters, "character");
  owned("themes", std::vector<std::string>(std::begin(kThemes), std::end(kThemes)), "theme");

  if (j.contains("dailyReward")) {
    const json& days = j["dailyReward"];
    std::vector<std::string> names;
    for (int i = 1; i <= kDays; ++i) names.push_back(Day(i));
    if (!days.is_object()) {
      f.Add("dailyReward", "must be an object of days");
    } else {
      CheckKeys(days, "dailyReward", names, f);
      for (const std::string& name : names) {
        if (!days.contains(name)) continue;
        const json& day = days[name];
        const std::string where = "dailyReward." + name;
        // An empty object says nothing about the day, so it counts as a fault; leaving the day out
        // is the way to say that.
        if (!day.is_object() || day.empty()) {
          f.Add(where, "must be {\"claimed\": true or false, \"time\": text}, either or both");
          continue;
        }
        CheckKeys(day, where, {"claimed", "time"}, f);
        if (day.contains("claimed")) {
          if (!day["claimed"].is_boolean())
            f.Add(where + ".claimed", "must be true or false");
          else
            writes.push_back({"CLAIMED_" + name, day["claimed"].get<bool>() ? 1 : 0});
        }
        if (day.contains("time")) {
          if (!day["time"].is_string() || !IsDayTime(day["time"].get<std::string>()))
            f.Add(where + ".time", "must be empty or year:month:day:hour:minute:second");
          else
            writes.push_back({"TIME_" + name, day["time"].get<std::string>()});
        }
      }
    }
  }

  if (j.contains("switches")) {
    const json& s = j["switches"];
    std::vector<std::string> names;
    for (const Switch& sw : kSwitches) names.emplace_back(sw.name);
    if (!s.is_object()) {
      f.Add("switches", "must be an object of switches to true or false");
    } else {
      CheckKeys(s, "switches", names, f);
      // Walks the table and not the file, because the table gives the store key for each name;
      // CheckKeys has already reported names outside it.
      for (const Switch& sw : kSwitches) {
        if (!s.contains(sw.name)) continue;
        if (!s[sw.name].is_boolean())
          f.Add(std::string("switches.") + sw.name, "must be true or false, got " + Shown(s[sw.name]));
        else
          writes.push_back({sw.key, s[sw.name].get<bool>() ? 1 : 0});
      }
    }
  }

  if (!f.list.empty()) {
    std::string message;
    // Joins the faults on one line, as in "coins: missing; level: missing".
    for (const std::string& line : f.list) message += (message.empty() ? "" : "; ") + line;
    return platform::Error{message};
  }
  return writes;
}

platform::Status ExportProgressFile(const platform::PreferenceStore& store, const ProgressSchema& schema,
                                    const std::filesystem::path& file) {
  // Lies in the target's folder, so the rename stays within one file system.
  const std::filesystem::path temporary = file.string() + ".part";
  {
    // The inner block closes the stream before the rename, which Windows can refuse while the file
    // is open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return platform::Error{file.string() + ": cannot be written"};
    out << ExportProgress(store, schema).dump(2) << '\n';
    // Output is buffered, so a full disk may show up only at the flush; testing it here keeps a
    // cut-off file from replacing a good one.
    if (!out.flush()) return platform::Error{file.string() + ": cannot be written"};
  }
  std::error_code ec;
  // The error_code form reports failure without throwing. An existing export of that name is
  // replaced.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return platform::Error{file.string() + ": cannot be written: " + ec.message()};
  }
  return {};
}

platform::Status ImportProgressFile(platform::PreferenceStore& store, const ProgressSchema& schema,
                                    const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return platform::Error{file.string() + ": cannot be read"};
  // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next line.
  const json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) return platform::Error{file.string() + ": not valid JSON (truncated or damaged); nothing was changed"};
  // Must come before the first Set call: a fault found here returns while the store is still as it
  // was.
  auto writes = CheckProgress(j, schema);
  if (!writes) return platform::Error{file.string() + ": " + writes.error().message + "; nothing was changed"};
  // Pending changes of this run go with the import's, but nothing is pending yet when the command
  // line imports: the store was just opened.
  for (const auto& [key, value] : *writes) {
    // The held type picks the setter, so numbers stay integers in the store and day times stay
    // text.
    if (const int32_t* i = std::get_if<int32_t>(&value))
      store.SetInt(key, *i);
    else
      store.SetString(key, std::get<std::string>(value));
  }
  // The Set calls above are kept only through this save, so its failure is reported as the
  // import's own.
  if (auto s = store.Save(); !s) return platform::Error{file.string() + ": " + s.error().message};
  return {};
}

}  // namespace app
