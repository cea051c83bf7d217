/*
 * Turns a list of proven pack variations into level records without end. Load reads and checks the
 * list, stopping at the first bad entry, and SetVariants sorts it by difficulty. Generate then
 * combines that order with the force and pack count from EndlessSchedule, using a random sequence
 * seeded by the level number. Since picks are indices into the sorted list, changing the list, its
 * order or the sequence of random draws changes which levels players get.
 */
#include "gameplay/EndlessLevels.h"

#include <algorithm>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/device/Random.h"

namespace Tarquel {

// Integer division gives steps of one every six levels: levels 1 to 6 past the end get 84, level 7
// gets 85, and the cap of 96 holds from level 73.
float EndlessSchedule::MinForce(int levelsPast) {
  return std::min(kMinForceCap, kFirstMinForce + static_cast<float>(std::max(levelsPast - 1, 0) / 6));
}

// Three packs for levels 1 to 12, four for 13 to 24, five from 25 on.
int EndlessSchedule::PackCount(int levelsPast) { return 3 + std::min(2, std::max(levelsPast - 1, 0) / 12); }

platform::Result<EndlessLevels> EndlessLevels::Load(const std::string& file) {
  EndlessLevels out;
  std::ifstream in(file);
  if (!in) return out;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test turns into an error.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("variants") || !json["variants"].is_array())
    return platform::Error{file + ": expected {\"variants\": [...]}"};
  // A missing forceRange becomes an empty array and fails the size test, so the proof's range is
  // mandatory; with the present constants it must span 84 to 122.
  const nlohmann::json& range = json.value("forceRange", nlohmann::json::array());
  if (!range.is_array() || range.size() != 2 || !range[0].is_number() || !range[1].is_number() ||
      range[0].get<float>() > EndlessSchedule::kFirstMinForce ||
      range[1].get<float>() < EndlessSchedule::kMinForceCap + EndlessSchedule::kForceSpread)
    return platform::Error{file + ": forceRange must cover every generated level's force, [" +
                           std::to_string(static_cast<int>(EndlessSchedule::kFirstMinForce)) + ", " +
                           std::to_string(static_cast<int>(EndlessSchedule::kMinForceCap + EndlessSchedule::kForceSpread)) +
                           "]"};
  std::vector<ProvenVariant> variants;
  for (size_t i = 0; i < json["variants"].size(); ++i) {
    const nlohmann::json& v = json["variants"][i];
    const std::string where = file + ": variants[" + std::to_string(i) + "]";
    if (!v.is_object() || !v.contains("template") || !v["template"].is_string())
      return platform::Error{where + ": expected an object with a template name"};
    ProvenVariant p;
    p.def.templateName = v["template"].get<std::string>();
    p.def.mirror = v.value("mirror", false);
    p.def.spacing = v.value("spacing", 100);
    p.def.rotation = v.value("rotation", 0);
    p.clearShare = v.value("clearShare", 0.0f);
    if (!p.def.IsValid()) return platform::Error{where + ": spacing must be 100..130 and rotation a multiple of 5 in -15..15"};
    // A missing clearShare defaults to 0 and is refused here, so every entry must state it.
    if (!(p.clearShare > 0 && p.clearShare <= 1)) return platform::Error{where + ": clearShare must lie in (0, 1]"};
    variants.push_back(p);
  }
  out.SetVariants(std::move(variants));
  return out;
}

void EndlessLevels::SetVariants(std::vector<ProvenVariant> variants) {
  // Easiest first; ties by name, so the order never depends on the file's.
  std::sort(variants.begin(), variants.end(), [](const ProvenVariant& a, const ProvenVariant& b) {
    if (a.clearShare != b.clearShare) return a.clearShare > b.clearShare;
    return a.def.Name() < b.def.Name();
  });
  variants_ = std::move(variants);
}

namespace {

// A pastel colour of hue `h` degrees (0..359) with the given whiteness; plain arithmetic only.
platform::Color Pastel(int h, float whiteness) {
  // Wraps any hue into 0..359, negative ones too; Generate passes hue + 40, which can run past
  // 359.
  h = ((h % 360) + 360) % 360;
  const int sector = h / 60;
  const float f = static_cast<float>(h % 60) / 60.0f;
  float r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = 1, g = f, b = 0; break;
    case 1: r = 1 - f, g = 1, b = 0; break;
    case 2: r = 0, g = 1, b = f; break;
    case 3: r = 0, g = 1 - f, b = 1; break;
    case 4: r = f, g = 0, b = 1; break;
    default: r = 1, g = 0, b = 1 - f; break;
  }
  auto mix = [whiteness](float c) { return c + (1 - c) * whiteness; };
  return {mix(r), mix(g), mix(b), 1};
}

}  // namespace

LevelConfig EndlessLevels::Generate(platform::Runtime& runtime, int levelNumber, int levelsPast) const {
  LevelConfig level;
  level.levelNumber = levelNumber;
  level.minDominoFallingForce = EndlessSchedule::MinForce(levelsPast);
  level.maxDominoFallingForce = EndlessSchedule::MaxForce(levelsPast);
  // The hue is drawn before the packs, so an extra draw placed ahead of them would reshuffle every
  // generated level.
  platform::Random random(0x5eed0000u + static_cast<uint64_t>(levelNumber));
  const int hue = random.Range(0, 360);
  level.backgroundTopColor = Pastel(hue, 0.62f);
  level.backgroundBottomColor = Pastel(hue + 40, 0.86f);
  if (variants_.empty()) return level;

  // The window of variations starts a third of the way in (after the last authored level the
  // player is no beginner) and reaches the hardest over sixty generated levels; every fifth level
  // is a breather drawn from nearer the easy end.
  const int n = static_cast<int>(variants_.size());
  const int reach = std::min(levelsPast, 60);
  const bool relief = levelsPast % 5 == 0;
  // Half the list, but at least eight entries or all there are. With 40 variations the window is
  // 20 wide; it starts at index 7 for levelsPast 1 and at 20 from levelsPast 40, while the
  // breather at 10 starts at 5 instead of 10.
  const int window = std::max(std::min(n, 8), n / 2);
  int first = (n - window) * std::min(60, 20 + reach) / 60;
  if (relief) first /= 2;
  std::vector<int> pool;
  for (int i = first; i < std::min(n, first + window); ++i) pool.push_back(i);

  const int count = EndlessSchedule::PackCount(levelsPast);
  std::vector<std::string> bases;
  while (static_cast<int>(level.listDominoPackTemplate.size()) < count && !pool.empty()) {
    const int pick = random.Range(0, static_cast<int>(pool.size()));
    const ProvenVariant& v = variants_[static_cast<size_t>(pool[static_cast<size_t>(pick)])];
    // Removed before the checks below, so each pass shrinks the pool and the loop ends even if
    // every pick is rejected; the level may then hold fewer packs than count.
    pool.erase(pool.begin() + pick);
    // One variation per authored pack in a level, so a level never shows the same layout twice.
    if (std::find(bases.begin(), bases.end(), v.def.templateName) != bases.end()) continue;
    if (platform::GameObject* tmpl = FindOrMakePackVariant(runtime, v.def)) {
      bases.push_back(v.def.templateName);
      level.listDominoPackTemplate.emplace_back(tmpl);
    }
  }
  return level;
}

}  // namespace Tarquel
