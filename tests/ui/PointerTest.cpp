/*
 * Drives pointer input through the UI frame by frame and checks which element gets the press, the
 * click or the drag. A step's letters press, move or release the finger, an empty step just runs a
 * frame, and button listeners append their names to a shared list that the tests compare. Other
 * tests skip the finger and ask for a hit test or a scripted click by name, which reports why a
 * button could not be reached. The scroll tests add a list of cells to the fixture and follow the
 * content's position as the finger moves.
 */
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace uitest {
namespace {

using PointerTest = UiFixture;

TEST_F(PointerTest, PressAndReleaseOverAButtonClickItOnceAndTheFingerStaysReadable) {
  ButtonAt("a", {200, 200}, {100, 100});
  Step("");  // starts the canvas
  Step("p", Vector2{200, 200});
  EXPECT_TRUE(clicked.empty()) << "a press alone clicks nothing";
  EXPECT_TRUE(rt.input().GetPointerDown()) << "gameplay still sees the press over a control";
  Step("r");
  EXPECT_EQ(clicked, std::vector<std::string>{"a"});
  EXPECT_TRUE(rt.input().GetPointerUp());
  // The list still holds the first click, so the total becomes two.
  Step("pr", Vector2{200, 200});
  EXPECT_EQ(clicked.size(), 2u) << "a press and release within one frame is a click";
}

// A click needs the press and the release on the same button. The first round lets go over b, the
// second over empty space, and neither the pressed button nor the one under the release may fire.
TEST_F(PointerTest, ReleasingElsewhereOrOnAnotherButtonClicksNothing) {
  ButtonAt("a", {200, 200}, {100, 100});
  ButtonAt("b", {500, 200}, {100, 100});
  Step("");
  Step("p", Vector2{200, 200});
  Step("m", Vector2{500, 200});
  Step("r");
  Step("p", Vector2{200, 200});
  Step("m", Vector2{200, 600});
  Step("r");
  EXPECT_TRUE(clicked.empty());
}

TEST_F(PointerTest, ThePressedLookFollowsTheFingerOnAndOffTheButton) {
  GameObject& a = ButtonAt("a", {200, 200}, {100, 100});
  auto& button = *a.GetComponent<Button>();
  Step("");
  Step("p", Vector2{200, 200});
  EXPECT_TRUE(button.isPressed());
  Step("m", Vector2{400, 400});
  EXPECT_FALSE(button.isPressed());
  // The button covers 150 to 250 both ways, so (210, 190) is back on it. The press survived the
  // excursion, which is why the release further down still counts as a click.
  Step("m", Vector2{210, 190});
  EXPECT_TRUE(button.isPressed());
  // Drawing shrinks it; hit-testing keeps the full size, so the edge stays pressable.
  canvas->Layout(true);
  EXPECT_LT(a.GetComponent<RectTransform>()->worldRect().width, 100);
  canvas->Layout(false);
  EXPECT_FLOAT_EQ(a.GetComponent<RectTransform>()->worldRect().width, 100);
  Step("r");
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(PointerTest, TheTopmostElementInDrawingOrderTakesThePress) {
  // Later siblings lie over earlier ones; children over their parents.
  GameObject& under = ButtonAt("under", {300, 300}, {200, 200});
  ButtonAt("over", {350, 300}, {200, 200});
  ButtonAt("child", {-50, 0}, {60, 60}, &under);
  Step("");
  EXPECT_EQ(UiSystem::EnclosingButton(ui.HitTest({330, 300}))->gameObject().name(), "over");
  EXPECT_EQ(UiSystem::EnclosingButton(ui.HitTest({220, 300}))->gameObject().name(), "child");
  EXPECT_EQ(UiSystem::EnclosingButton(ui.HitTest({210, 380}))->gameObject().name(), "under");
  // Moves "under" behind its sibling in the list, which puts it on top when drawn. The same point,
  // (330, 300), must then give the other answer.
  under.transform().SetAsLastSibling();
  ui.ProcessPointer();  // routing lays the canvas out again, once per frame
  Step("");
  EXPECT_EQ(UiSystem::EnclosingButton(ui.HitTest({330, 300}))->gameObject().name(), "under");
}

TEST_F(PointerTest, APanelOverAButtonKeepsItOutOfReach) {
  ButtonAt("button", {300, 300}, {100, 100});
  GameObject& cover = Panel("cover", {300, 300}, {400, 400});
  Step("");
  Step("pr", Vector2{300, 300});
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(ui.TryClick("button"), UiSystem::ClickResult::Covered);

  // A picture that lets the pointer through, or a group that does, uncovers it.
  cover.GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ui.TryClick("button"), UiSystem::ClickResult::Clicked);
  // The image blocks again, so the next click can only get through because of the group.
  cover.GetComponent<Image>()->raycastTarget = true;
  cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(ui.TryClick("button"), UiSystem::ClickResult::Clicked);
  // Both scripted clicks ran the button's listener; the finger press at the start added nothing.
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(PointerTest, ACanvasOfAHigherOrderLiesOverCanvasesThatWakeLater) {
  // The return type has to be spelled out, because a deduced one would drop the reference and try
  // to return a copy of the object.
  auto canvasAt = [this](const std::string& name, int order) -> GameObject& {
    GameObject& o = rt.activeScene().CreateObject(name);
    o.SetActive(false);  // the order is read when the canvas wakes
    o.AddComponent<Canvas>().sortingOrder = order;
    o.SetActive(true);
    return o;
  };
  auto element = [this](GameObject& canvasObject, const std::string& name, bool button) {
    GameObject& e = rt.activeScene().CreateObject(name, &canvasObject);
    auto& r = e.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = Anchor::BottomLeft;
    r.anchoredPosition = {300, 300};
    r.sizeDelta = {200, 200};
    e.AddComponent<Image>();
    // The listener runs long after this lambda has returned, so it keeps its own copy of the name.
    if (button) e.AddComponent<Button>().AddListener([this, name] { clicked.push_back(name); });
  };
  // Three elements overlap at (300, 300) on three canvases. The overlay wakes before "Late" but
  // has order 10 against 0, so it must cover both buttons. With the overlay off, "late" and
  // "early" are decided by waking order, as the fixture's own canvas was there first.
  GameObject& overlay = canvasAt("Overlay", 10);
  element(overlay, "cover", false);
  element(canvasAt("Late", 0), "late", true);
  ButtonAt("early", {300, 300}, {100, 100});
  Step("");
  EXPECT_EQ(ui.TryClick("late"), UiSystem::ClickResult::Covered) << "woke after the overlay, drawn beneath it";
  EXPECT_EQ(ui.TryClick("early"), UiSystem::ClickResult::Covered);
  overlay.SetActive(false);
  EXPECT_EQ(ui.TryClick("late"), UiSystem::ClickResult::Clicked) << "among equal orders the later canvas is on top";
  EXPECT_EQ(ui.TryClick("early"), UiSystem::ClickResult::Covered);
  EXPECT_EQ(clicked, std::vector<std::string>{"late"});
}

TEST_F(PointerTest, ScriptedClicksNameWhatStoppedThem) {
  GameObject& a = ButtonAt("a", {200, 200}, {100, 100});
  GameObject& label = Panel("label", {0, 0}, {40, 20}, &a);
  Panel("plain", {600, 600}, {50, 50});
  GameObject& gone = ButtonAt("gone", {500, 200}, {100, 100});
  gone.SetActive(false);
  Step("");

  // The label has no button of its own; the click goes to the nearest button around it. It is also
  // the only click in this test that succeeds, which the last check relies on.
  EXPECT_EQ(ui.TryClick("label"), UiSystem::ClickResult::Clicked) << "a part of a button clicks the button";
  // An inactive element is reported just like a name that does not exist.
  EXPECT_EQ(ui.TryClick("gone"), UiSystem::ClickResult::NotFound);
  EXPECT_FALSE(ui.Click("gone"));
  EXPECT_FALSE(ui.Click("nowhere"));
  EXPECT_EQ(ui.TryClick("plain"), UiSystem::ClickResult::NoButton);
  a.GetComponent<Button>()->interactable = false;
  EXPECT_EQ(ui.TryClick("a"), UiSystem::ClickResult::NotInteractable);
  // Switched back on so that the next refusal comes from the group alone.
  a.GetComponent<Button>()->interactable = true;
  a.AddComponent<CanvasGroup>().interactable = false;
  EXPECT_EQ(ui.TryClick("a"), UiSystem::ClickResult::NotInteractable);
  a.GetComponent<CanvasGroup>()->interactable = true;
  // With a height of 100, a centre at -300 puts the button wholly below the screen's lower edge at
  // 0.
  a.GetComponent<RectTransform>()->anchoredPosition = {200, -300};  // slid off the bottom
  EXPECT_EQ(ui.TryClick("a"), UiSystem::ClickResult::Offscreen);
  EXPECT_TRUE(ui.Click("a")) << "it exists, so the runner does not call the script wrong";
  EXPECT_EQ(clicked, std::vector<std::string>{"a"});
  (void)label;
}

TEST_F(PointerTest, ReportListsWhatIsActiveWithTheTextShown) {
  GameObject& bar = Panel("topBarTrans", {360, 1200}, {720, 100});
  GameObject& label = rt.activeScene().CreateObject("currentLevelTxt", &bar);
  label.AddComponent<RectTransform>();
  label.AddComponent<Text>().SetText("LEVEL: 5");
  GameObject& hidden = ButtonAt("claimBtn", {360, 600}, {200, 80});
  ButtonAt("homeBtnTrans", {360, 300}, {120, 120}).GetComponent<Button>()->interactable = false;
  bar.AddComponent<CanvasGroup>().alpha = 0.25f;
  hidden.SetActive(false);
  nlohmann::json screens;
  // Nothing is reported for the inactive claimBtn. Alpha appears where it is below 1, and the
  // label shows its parent's 0.25 because the group applies to what lies under it. interactable is
  // listed for the button that has it off. The exact comparison works because 0.25 has no rounding
  // error as a float or a double.
  ui.Report(screens);
  EXPECT_EQ(screens, nlohmann::json::parse(R"([
    {"name": "topBarTrans", "alpha": 0.25},
    {"name": "currentLevelTxt", "text": "LEVEL: 5", "alpha": 0.25},
    {"name": "homeBtnTrans", "interactable": false}
  ])"));
}

struct ScrollFixture : UiFixture {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<std::string> drags;
  void SetUp() override {
    UiFixture::SetUp();
    // The viewport is 720 wide and 240 high, centred at (360, 400), so it spans x from 0 to 720.
    GameObject& view = Panel("list", {360, 400}, {720, 240});
    scroll = &view.AddComponent<ScrollRect>();
    GameObject& c = rt.activeScene().CreateObject("content", &view);
    content = &c.AddComponent<RectTransform>();
    content->anchorMin = content->anchorMax = content->pivot = Anchor::Left;
    auto& grid = c.AddComponent<GridLayoutGroup>();
    grid.cellSize = {180, 180};
    grid.spacing = {30, 0};
    // (720 - 180) / 2 = 270 of side padding centres cell0 in the viewport while the content is at
    // 0, and 30 + 180 + 30 fills the height of 240. Cells repeat every 180 + 30 = 210. The buttons
    // are created with a size of 1 by 1 because the grid sets the real one.
    grid.padding = {270, 270, 30, 30};
    for (int i = 0; i < 5; ++i) ButtonAt("cell" + std::to_string(i), {0, 0}, {1, 1}, &c);
    scroll->content = content;
    // Without limits and inertia the content follows the finger exactly, so the tests can expect
    // plain differences of finger positions.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    scroll->onBeginDrag.push_back([this](const PointerEventData&) { drags.push_back("begin"); });
    scroll->onEndDrag.push_back([this](const PointerEventData& d) {
      drags.push_back("end at " + std::to_string(static_cast<int>(d.position.x)));
    });
    Step("");
  }
};

TEST_F(ScrollFixture, ADragMovesTheContentWithTheFingerAndTakesThePressFromTheCell) {
  Step("p", Vector2{360, 400});  // on cell0, centred in the viewport
  Step("m", Vector2{355, 400});  // under the threshold: still a press
  EXPECT_TRUE(drags.empty());
  EXPECT_TRUE(rt.activeScene().Find("Interface/list/content/cell0")->GetComponent<Button>()->isPressed());
  Step("m", Vector2{300, 400});
  EXPECT_EQ(drags, std::vector<std::string>{"begin"});
  // Movement is measured from the press and not from where the drag was recognised: 300 - 360 =
  // -60, although the previous step was at 355. In the same way the next move gives 150 - 360 =
  // -210.
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -60);
  Step("m", Vector2{150, 410});
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -210) << "horizontal only";
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
  Step("r");
  EXPECT_EQ(drags, (std::vector<std::string>{"begin", "end at 150"}));
  EXPECT_TRUE(clicked.empty()) << "a drag is not a click";
  Step("");
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -210) << "no inertia: it stays where the finger left it";
}

TEST_F(ScrollFixture, TheViewportClipsHitsToItsRectangle) {
  // A viewport from x 160 to 560; the content starts at its left edge, moved by -720, so cell i
  // spans -290 + 210 i .. -110 + 210 i: cell1 lies left of the viewport, cell4 across its right edge.
  scroll->gameObject().GetComponent<RectTransform>()->sizeDelta.x = 400;
  content->anchoredPosition.x = -720;
  // By the formula above cell3 spans 340 to 520, so x 450 is on it and well inside the viewport.
  Step("pr", Vector2{450, 400});
  EXPECT_EQ(clicked, std::vector<std::string>{"cell3"});
  // cell1 spans -80 to 100, so its rectangle does contain x 50; only the viewport's left edge at
  // 160 keeps it from being hit.
  EXPECT_EQ(ui.HitTest({50, 400}), nullptr) << "cell1 is there, clipped away";
  EXPECT_EQ(ui.HitTest({580, 400}), nullptr) << "the part of cell4 outside the viewport";
  // cell4 spans 550 to 730 and the viewport ends at 560, so a strip 10 wide remains reachable.
  EXPECT_EQ(ui.HitTest({555, 400})->gameObject().name(), "cell4");
}

}  // namespace
}  // namespace uitest
