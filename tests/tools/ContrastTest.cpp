// The contrast tool's measure on pictures with known answers: a thing's surface is found from the
// painted pair alone (so its shadow and a look-alike background do not shift it), and the ratio is
// the WCAG one of the medians; a text's fill is the inside of its glyphs.
#include <gtest/gtest.h>

#include "tools/contrast/Contrast.h"

namespace {

using platform::Image;

Image Flat(int w, int h, uint8_t v) {
  Image i;
  i.width = w;
  i.height = h;
  i.rgb.assign(static_cast<size_t>(w * h * 3), v);
  return i;
}

void Fill(Image& i, int x0, int y0, int x1, int y1, uint8_t v) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) i.rgb[static_cast<size_t>((y * i.width + x) * 3 + c)] = v;
}

TEST(ContrastTest, LuminanceAndRatioFollowTheWcagFormulas) {
  EXPECT_DOUBLE_EQ(contrast::RelativeLuminance(0, 0, 0), 0.0);
  EXPECT_NEAR(contrast::RelativeLuminance(255, 255, 255), 1.0, 1e-9);
  // Mid grey 128 is 0.2158 in linear light, not 0.5.
  EXPECT_NEAR(contrast::RelativeLuminance(128, 128, 128), 0.2158605, 1e-6);
  EXPECT_NEAR(contrast::RelativeLuminance(255, 0, 0), 0.2126, 1e-9);
  EXPECT_NEAR(contrast::ContrastRatio(1.0, 0.0), 21.0, 1e-9);
  EXPECT_DOUBLE_EQ(contrast::ContrastRatio(0.2, 0.6), contrast::ContrastRatio(0.6, 0.2));
}

TEST(ContrastTest, MeasuresTheSurfaceAgainstWhatLiesBehindItNotItsShadow) {
  // A white square on a mid-grey floor, with a dark shadow beside it that goes with the square
  // when it is hidden but does not change when the square is painted.
  Image hidden = Flat(40, 30, 128);
  Image drawn = hidden;
  Fill(drawn, 10, 10, 20, 20, 255);
  Fill(drawn, 20, 10, 26, 20, 40);  // the shadow
  Image white = drawn, black = drawn;
  Fill(black, 10, 10, 20, 20, 0);
  const contrast::Footprint f = contrast::Measure(drawn, hidden, white, black);
  EXPECT_EQ(f.pixels, 100);
  EXPECT_NEAR(f.objectLuminance, 1.0, 1e-9);
  EXPECT_NEAR(f.backgroundLuminance, 0.2158605, 1e-6);
  EXPECT_NEAR(f.ratio, 1.05 / (0.2158605 + 0.05), 1e-4);
}

TEST(ContrastTest, AThingTheColourOfItsFloorIsFoundWholeAtRatioOne) {
  // Hiding it changes nothing, yet it is there: the painted pair finds all of it.
  const Image drawn = Flat(16, 16, 90);
  Image white = drawn, black = drawn;
  Fill(white, 2, 2, 8, 8, 255);
  Fill(black, 2, 2, 8, 8, 0);
  const contrast::Footprint f = contrast::Measure(drawn, drawn, white, black);
  EXPECT_EQ(f.pixels, 36);
  EXPECT_DOUBLE_EQ(f.ratio, 1.0);
}

TEST(ContrastTest, ThinTextIsJudgedByTheInsideOfItsGlyphsAndAVeilOverItIsSeen) {
  // A dark stroke two pixels wide on white, with a pixel of soft edge on each side (half
  // covered): the edge outnumbers the inside, so the median of every pixel is the blend.
  Image hidden = Flat(20, 10, 255);
  Image drawn = hidden, white = hidden, black = hidden;
  Fill(black, 8, 0, 12, 10, 128);
  Fill(black, 9, 0, 11, 10, 0);
  Fill(drawn, 8, 0, 12, 10, 155);
  Fill(drawn, 9, 0, 11, 10, 60);
  const contrast::Footprint all = contrast::Measure(drawn, hidden, white, black);
  const contrast::Footprint inside = contrast::Measure(drawn, hidden, white, black, 24, 0.8);
  EXPECT_EQ(all.pixels, 40);
  EXPECT_EQ(inside.pixels, 20);
  EXPECT_NEAR(inside.objectLuminance, contrast::RelativeLuminance(60, 60, 60), 1e-9);
  EXPECT_LT(all.ratio, inside.ratio);
  EXPECT_DOUBLE_EQ(inside.coverage, 1.0);

  // The same stroke under a scrim of 70%: painting it white or black changes 30% of the light.
  Image veiledWhite = Flat(20, 10, 80), veiledBlack = veiledWhite;
  Fill(veiledBlack, 9, 0, 11, 10, 3);
  const contrast::Footprint veiled = contrast::Measure(veiledWhite, veiledWhite, veiledWhite, veiledBlack, 24, 0.8);
  EXPECT_EQ(veiled.pixels, 20);
  EXPECT_NEAR(veiled.coverage, 77.0 / 255.0, 1e-9);
}

TEST(ContrastTest, MismatchedSizesFindNothing) {
  const Image a = Flat(8, 8, 0), b = Flat(8, 9, 255);
  EXPECT_EQ(contrast::Measure(a, b, {}, {}).pixels, 0);
  // Without the painted pair the drawn-against-hidden difference is the footprint.
  Image drawn = Flat(8, 8, 0);
  Fill(drawn, 0, 0, 2, 2, 255);
  EXPECT_EQ(contrast::Measure(drawn, a, {}, {}).pixels, 4);
}

}  // namespace
