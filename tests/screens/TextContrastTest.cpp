// Every text of the interface (the game's screens and the engine's own overlays, as the game builds
// them) that sits on a solid face, a button or a card, reads against that face by its fill alone:
// 4.5 : 1 or more against both ends of the face's gradient. A rim under a label helps the eye but
// is not counted. Texts over translucent pills or over the 3D world are left to the contrast tool,
// which measures them on screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace screenstest {
namespace {

double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Ratio(const Color& a, const Color& b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The face a text is drawn on: the nearest element above it with a plain image (no picture, not a
// ring, which leaves its middle open).
const ui::Image* FaceOf(const GameObject& text) {
  for (const GameObject* o = text.parent(); o != nullptr; o = o->parent())
    if (const auto* image = o->GetComponent<ui::Image>(); image != nullptr && image->sprite.empty() && image->ring <= 0)
      return image;
  return nullptr;
}

// A text drawn with some transparency shows part of the face through its fill.
Color FillOver(const Color& text, const Color& face) {
  const float a = text.a;
  return Color{text.r * a + face.r * (1 - a), text.g * a + face.g * (1 - a), text.b * a + face.b * (1 - a), 1};
}

using TextContrastTest = ScreensFixture;

TEST_F(TextContrastTest, EveryTextOnASolidFaceReadsByItsFillAlone) {
  Run(0.1);  // the interface and the overlays are built with the first scene
  int judged = 0;
  rt.ForEachComponent([&](Component& c) {
    const auto* text = dynamic_cast<const ui::Text*>(&c);
    if (text == nullptr) return;
    const ui::Image* face = FaceOf(text->gameObject());
    if (face == nullptr) return;
    const Color bottom = face->gradient ? face->bottomColor : face->color;
    if (face->color.a < 1.0f || bottom.a < 1.0f) return;  // translucent: what shows through decides
    ++judged;
    const std::string where = text->gameObject().name() + " on " + face->gameObject().name();
    EXPECT_GE(Ratio(FillOver(text->color, face->color), face->color), 4.5) << where << " (top of the face)";
    EXPECT_GE(Ratio(FillOver(text->color, bottom), bottom), 4.5) << where << " (bottom of the face)";
  });
  // Buttons and cards of every screen: home, daily reward, consent, themes, play, revive, end of
  // level, pause and quit, the leaderboards and the test ads.
  EXPECT_GE(judged, 40);
}

}  // namespace
}  // namespace screenstest
