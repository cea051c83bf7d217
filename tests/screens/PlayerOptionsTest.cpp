// The player's look-and-motion options: reduced motion lands the interface's slides and scales at
// once, and the colour-safe push colour stays apart from every tile colour and every floor under the
// common colour-vision deficiencies, darker than the tiles and lighter than the floors.
#include <cmath>
#include <fstream>

#include "ScreensFixture.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "services/PlayerOptions.h"

namespace screenstest {
namespace {

struct PlayerOptionsTest : ScreensFixture {
  ui::RectTransform* rect = nullptr;
  void SetUp() override {
    ScreensFixture::SetUp();
    rt.Frame(kFrame);
    rect = &rt.activeScene().CreateObject("animated").AddComponent<ui::RectTransform>();
  }
};

TEST_F(PlayerOptionsTest, ReducedMotionLandsSlidesAndScalesAtOnce) {
  rect->anchoredPosition = {0, -400};
  views().MoveRect(rect, {0, -400}, {0, 150}, 0.5f);
  EXPECT_NE(rect->anchoredPosition, Vector2(0, 150)) << "without the option the slide takes its time";

  Run(1.0);  // that slide ends

  PlayerOptions::Toggle(rt, PlayerOptions::REDUCED_MOTION_PPK);
  EXPECT_EQ(store.GetInt(PlayerOptions::REDUCED_MOTION_PPK, -1), 1);
  rect->anchoredPosition = {0, -400};
  views().MoveRect(rect, {0, -400}, {0, 150}, 0.5f);
  EXPECT_EQ(rect->anchoredPosition, Vector2(0, 150));
  views().ScaleRect(rect, {0, 0}, {1, 1}, 0.5f);
  EXPECT_EQ(rect->localScale(), Vector3(1, 1, 0));
  rt.Frame(kFrame);
  EXPECT_EQ(rect->localScale(), Vector3(1, 1, 0)) << "nothing runs on afterwards";
}

// Linear-light sRGB.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
Vector3 Linear(const Color& c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }
float Luminance(const Vector3& rgb) { return 0.2126f * rgb.x + 0.7152f * rgb.y + 0.0722f * rgb.z; }
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// Full-severity dichromacy in linear RGB (the widely used simulation matrices for protanopia,
// deuteranopia and tritanopia), with normal vision first.
const glm::mat3 kVisions[] = {
    glm::mat3(1.0f),
    glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f,
                             1.051998f)),
    glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f,
                             0.968881f)),
    glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f,
                             0.303900f)),
};

Color Hex(const std::string& h) {
  auto c = [&](int at) { return std::stoi(h.substr(at, 2), nullptr, 16) / 255.0f; };
  return {c(1), c(3), c(5), 1};
}

TEST(ColourSafeTiles, ThePushColourStaysApartFromEveryTileAndEveryFloorForEveryVision) {
  std::ifstream in(std::string(DOMINOES_SOURCE_DIR) + "/content/materials.json");
  const nlohmann::json materials = nlohmann::json::parse(in)["materials"];
  std::vector<std::pair<std::string, Color>> tiles, floors;
  for (const auto& m : materials) {
    const std::string name = m["name"];
    if (name.rfind("Tile", 0) == 0) tiles.push_back({name, Hex(m["color"])});
    if (name.rfind("GroundTop_", 0) == 0) floors.push_back({name, Hex(m["color"])});
  }
  ASSERT_GE(tiles.size(), 4u);
  ASSERT_EQ(floors.size(), 5u) << "one floor a theme";
  // Light tiles on deep floors: a pushed tile lies between the two in lightness, as far from both as
  // they allow (3:1 to both would need the tiles three times and more as light as the floors).
  constexpr float kApart = 1.8f;
  const Color pushed = PlayerOptions::kColourSafePushColor;
  const Color authored{0.9373f, 0.9098f, 1.0f, 1.0f};  // the packs' own push colour
  float weakestAuthored = 100;
  for (const glm::mat3& vision : kVisions) {
    const float p = Luminance(glm::clamp(vision * Linear(pushed), 0.0f, 1.0f));
    for (const auto& [name, tile] : tiles) {
      SCOPED_TRACE(name);
      const float t = Luminance(glm::clamp(vision * Linear(tile), 0.0f, 1.0f));
      // A pushed tile is plainly darker than any standing one, whatever the vision.
      EXPECT_LT(p, t);
      EXPECT_GE(Contrast(p, t), kApart);
      weakestAuthored = std::min(weakestAuthored, Contrast(Luminance(glm::clamp(vision * Linear(authored), 0.0f, 1.0f)), t));
    }
    for (const auto& [name, floor] : floors) {
      SCOPED_TRACE(name);
      const float f = Luminance(glm::clamp(vision * Linear(floor), 0.0f, 1.0f));
      // ... and plainly lighter than the floor it falls on, so it does not vanish into it.
      EXPECT_GT(p, f);
      EXPECT_GE(Contrast(p, f), kApart);
    }
  }
  EXPECT_LT(weakestAuthored, 3.0f) << "the option is there because the authored colour falls short somewhere";
}

TEST_F(PlayerOptionsTest, TheColourSafeOptionChangesOnlyThePushColour) {
  const Color authored{0.9f, 0.9f, 1.0f, 1.0f};
  EXPECT_EQ(PlayerOptions::TilePushColor(rt, authored), authored);
  store.SetInt(PlayerOptions::COLOUR_SAFE_TILES_PPK, 1);
  EXPECT_EQ(PlayerOptions::TilePushColor(rt, authored), PlayerOptions::kColourSafePushColor);
}

// The smallest window shows the interface at half its reference size; no text may shrink below
// 12 pixels there.
TEST(ReadableText, EveryTextOfEveryScreenStaysReadableAtTheSmallestWindow) {
  constexpr float kSmallestScale = 0.5f;  // 360x640 points against the 720x1280 reference
  int texts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(DOMINOES_SOURCE_DIR) + "/content/screens")) {
    if (entry.path().filename() == "palette.json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json layout = nlohmann::json::parse(in);
    std::vector<const nlohmann::json*> stack{&layout};
    while (!stack.empty()) {
      const nlohmann::json& j = *stack.back();
      stack.pop_back();
      if (j.is_object() && j.contains("text") && j["text"].is_object() && j["text"].contains("size")) {
        ++texts;
        EXPECT_GE(j["text"]["size"].get<float>() * kSmallestScale, 12.0f)
            << entry.path().filename() << ": " << j.value("name", std::string("(a style)"));
      }
      if (j.is_structured())
        for (const auto& child : j) stack.push_back(&child);
    }
  }
  EXPECT_GT(texts, 20);
}

}  // namespace
}  // namespace screenstest
