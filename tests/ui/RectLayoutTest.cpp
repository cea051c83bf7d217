/*
 * Checks where interface elements land by setting fields on their RectTransforms, laying out the
 * fixture's canvas and comparing the resulting world rectangles with numbers worked out by hand.
 * No frame is run: each test calls canvas->Layout() itself after its last change, and the
 * rectangles it reads are the result of that pass. Rectangles are x, y, width, height in canvas
 * units with y up from the bottom-left corner; screen sizes and safe-area insets are in pixels.
 */
#include "UiFixture.h"
#include "platform/ui/GridLayoutGroup.h"

namespace uitest {
namespace {

using RectLayoutTest = UiFixture;

struct RectCase {
  const char* what;
  // The size is added to the span between the anchors, so it is the plain size when they coincide
  // and a negative value insets a stretched element.
  Vector2 anchorMin, anchorMax, pivot, pos, size;
  Rect expected;  // in a 720x1280 parent
};

TEST_F(RectLayoutTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  // Second case: the anchor point is (360, 1280), the position lifts the pivot to y 1380, and a
  // pivot on the top edge puts the bottom at 1380 - 80 = 1300. Stretched case: 720 - 40 = 680
  // wide, with the centre pivot leaving 20 on either side.
  const RectCase cases[] = {
      {"centre point, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {320, 635, 100, 50}},
      {"top edge, pivot on top, hidden above", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 100}, {200, 80}, {260, 1300, 200, 80}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {24, 30}, {60, 60}, {24, 30, 60, 60}},
      {"stretched, inset by 20 on each side", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 680, 1240}},
      {"stretched along the top, 120 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 1160, 720, 120}},
      {"right pivot, moved left", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {100, 100}, {596, 590, 100, 100}},
  };
  GameObject& o = Panel("e", {0, 0}, {1, 1});
  auto& r = *o.GetComponent<RectTransform>();
  // One element serves all cases, so each pass must set all five fields or a value from the
  // previous case would leak in.
  for (const RectCase& c : cases) {
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.pos;
    r.sizeDelta = c.size;
    canvas->Layout();
    EXPECT_EQ(r.worldRect(), c.expected) << c.what;
  }
}

TEST_F(RectLayoutTest, ScaleShrinksAboutThePivotAndCarriesToChildren) {
  GameObject& parent = Panel("parent", {360, 640}, {400, 200});
  auto& pr = *parent.GetComponent<RectTransform>();
  pr.pivot = {0, 0};  // scales towards its bottom-left corner, which sits at the anchor point
  // The child's offset counts from the parent's centre even though the parent's pivot is its
  // corner.
  GameObject& child = Panel("child", {100, 0}, {50, 50}, &parent);
  parent.transform().SetLocalScale({0.5f, 0.5f, 0});
  canvas->Layout();
  EXPECT_EQ(pr.worldRect(), (Rect{360, 640, 200, 100}));
  // The child sits 100 right of the parent's centre; both its offset and its size halve:
  // its centre moves to 460 + 50 = 510, 690.
  EXPECT_EQ(child.GetComponent<RectTransform>()->worldRect(), (Rect{497.5f, 677.5f, 25, 25}));
}

// The scale is pixels per canvas unit, the smaller of width / 720 and height / 1280. For 1080x2340
// that is min(1.5, 1.83) = 1.5, giving a canvas 2340 / 1.5 = 1560 high.
struct ScreenCase {
  glm::ivec2 screen;
  float scale;
  Vector2 canvasSize;
};

TEST_F(RectLayoutTest, TheReferenceSizeFitsAnyScreenAndTheLongerSideGrows) {
  const ScreenCase cases[] = {
      {{720, 1280}, 1.0f, {720, 1280}},
      {{540, 960}, 0.75f, {720, 1280}},
      {{1080, 2340}, 1.5f, {720, 1560}},     // a tall phone: more room above and below
      {{1280, 720}, 0.5625f, {2275.5556f, 1280}},  // landscape window: the column stays whole
  };
  GameObject& top = Panel("top", {0, 0}, {100, 100});
  auto& r = *top.GetComponent<RectTransform>();
  // The position stays zero, so the top edge meets the anchor only if this call moves the pivot to
  // the top as well; a centred pivot would leave the edge 50 units higher.
  r.SetAnchor(Anchor::Top);
  for (const ScreenCase& c : cases) {
    rt.input().SetScreenSize(c.screen);
    canvas->Layout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 1e-3);
    EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 1e-3);
    // Anchored to the top edge of the safe area (the real edge but on a tall phone), centred.
    EXPECT_NEAR(r.worldRect().max().y, c.canvasSize.y - platform::ui::DeviceSafeArea(c.screen).top / c.scale, 1e-3);
    EXPECT_NEAR(r.worldRect().center().x, c.canvasSize.x / 2, 1e-3);
  }
}

TEST_F(RectLayoutTest, SafeAreaInsetsTheLayoutButNotFullScreenElements) {
  rt.input().SetScreenSize({540, 960});  // 0.75 pixels per unit
  // At 0.75 pixels per unit the insets become 90 / 0.75 = 120 units on top and 30 / 0.75 = 40
  // below.
  canvas->safeArea = {0, 0, 90, 30};     // pixels: a notch on top, a bar below
  GameObject& bar = Panel("bar", {0, 0}, {0, 100});
  auto& r = *bar.GetComponent<RectTransform>();
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  GameObject& back = Panel("back", {0, 0}, {0, 0});
  auto& b = *back.GetComponent<RectTransform>();
  b.anchorMin = {0, 0};
  b.anchorMax = {1, 1};
  // Its anchors then span the whole canvas instead of the safe rectangle.
  b.fullScreen = true;
  canvas->Layout();
  EXPECT_EQ(canvas->safeRect(), (Rect{0, 40, 720, 1280 - 120 - 40}));
  EXPECT_FLOAT_EQ(r.worldRect().max().y, 1280 - 120);
  EXPECT_EQ(b.worldRect(), (Rect{0, 0, 720, 1280}));
}

TEST_F(RectLayoutTest, GridPlacesActiveChildrenInSiblingOrderAndSizesItsElement) {
  GameObject& content = Panel("content", {0, 0}, {0, 200});
  auto& cr = *content.GetComponent<RectTransform>();
  // With the left edge pinned at x 0, the width the grid sets grows to the right only, so the
  // cells' x values below are plain sums from zero.
  cr.anchorMin = cr.anchorMax = cr.pivot = Anchor::Left;
  auto& grid = content.AddComponent<GridLayoutGroup>();
  grid.cellSize = {180, 180};
  grid.spacing = {30, 0};
  grid.padding = {270, 270, 10, 10};
  for (int i = 0; i < 4; ++i) Panel("cell" + std::to_string(i), {0, 0}, {10, 10}, &content);
  // Must come before the reordering: once cell3 is first, index 1 is cell0.
  content.children()[1]->SetActive(false);
  content.children()[3]->transform().SetSiblingIndex(0);
  canvas->Layout();
  // Three active cells: 270 + 3 x 180 + 2 x 30 + 270.
  EXPECT_FLOAT_EQ(cr.worldRect().width, 1140);
  const auto cell = [&](const char* name) {
    return rt.activeScene().Find(std::string("Interface/content/") + name)->GetComponent<RectTransform>()->worldRect();
  };
  const auto cellX = [&](const char* name) { return cell(name).x; };
  EXPECT_FLOAT_EQ(cellX("cell3"), 270);  // moved first
  EXPECT_FLOAT_EQ(cellX("cell0"), 270 + 210);
  EXPECT_FLOAT_EQ(cellX("cell2"), 270 + 420);
  // The content is centred on y 640 and 200 high, so its top is 740, less 10 of padding.
  EXPECT_FLOAT_EQ(cell("cell0").max().y, 640 + 100 - 10);
}

}  // namespace
}  // namespace uitest
