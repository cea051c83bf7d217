#include "ScreensFixture.h"
#include "gameplay/EasyType.h"
#include "platform/ui/RectTransform.h"
#include "screens/OnlyForProcessingBtn.h"
#include "screens/SceneLoader.h"

namespace screenstest {
namespace {

struct ViewManagerTest : ScreensFixture {
  ui::RectTransform* rect = nullptr;
  void SetUp() override {
    ScreensFixture::SetUp();
    rt.Frame(kFrame);
    GameObject& o = rt.activeScene().CreateObject("animated");
    rect = &o.AddComponent<ui::RectTransform>();
  }
};

TEST_F(ViewManagerTest, MovingRectFollowsTheCurveFrameByFrameWithoutAFinalSnap) {
  rect->anchoredPosition = {10, -200};
  const Vector2 start{0, -200}, end{0, 150};
  views().MoveRect(rect, start, end, 0.5f);
  float t = 0;
  int steps = 0;
  // The first step runs inside the call, with this frame's time step.
  for (;;) {
    t += rt.time().deltaTime();
    ++steps;
    const float f = EasyType::MatchedLerpType(LerpType::EaseInOutQuart, t / 0.5f);
    ASSERT_EQ(rect->anchoredPosition, Lerp(start, end, f)) << "step " << steps;
    if (t >= 0.5f) break;
    rt.Frame(kFrame);
  }
  EXPECT_EQ(steps, 30);
  const Vector2 last = rect->anchoredPosition;
  rt.Frame(kFrame);
  EXPECT_EQ(rect->anchoredPosition, last) << "the task has ended";
}

TEST_F(ViewManagerTest, MovingRectDoesNothingWhenTheRoundedPositionIsTheEnd) {
  struct Case {
    Vector2 at;
    bool moves;
  };
  const Case cases[] = {
      {{0.4f, 149.6f}, false},
      {{0.5f, 150.5f}, false},  // halves go to the even neighbour: 0 and 150
      {{-0.5f, 149.5f}, false},
      {{1.5f, 150}, true},      // 2
      {{0, 150.6f}, true},
  };
  for (const Case& c : cases) {
    rect->anchoredPosition = c.at;
    views().MoveRect(rect, {0, -200}, {0, 150}, 0.5f);
    rt.Frame(kFrame);
    if (c.moves)
      EXPECT_LT(rect->anchoredPosition.y, 0) << c.at.x << ", " << c.at.y << ": restarted from the start";
    else
      EXPECT_EQ(rect->anchoredPosition, c.at) << "neither moved nor reset";
    Run(0.6);  // let a started slide finish before the next case
  }
}

TEST_F(ViewManagerTest, ScalingRectRestartsFromTheStartScaleWithZeroDepth) {
  rect->SetLocalScale({1, 1, 1});
  const float dt = rt.time().deltaTime();
  views().ScaleRect(rect, {0, 0}, {1, 1}, 0.5f);
  const float first = Lerp(0.0f, 1.0f, EasyType::EaseInOutQuart(dt / 0.5f));
  EXPECT_EQ(rect->localScale(), Vector3(first, first, 0)) << "snapped to the start, then one step";
  EXPECT_LT(first, 0.001f);
  Run(0.25);
  EXPECT_GT(rect->localScale().x, 0.4f);
  // A second scale-in while the first runs: both write each frame, the later one last.
  views().ScaleRect(rect, {0, 0}, {1, 1}, 0.5f);
  EXPECT_EQ(rect->localScale().x, first);
  rt.Frame(kFrame);
  const float second = Lerp(0.0f, 1.0f, EasyType::EaseInOutQuart((dt + dt) / 0.5f));
  EXPECT_EQ(rect->localScale(), Vector3(second, second, 0));
  Run(1.0);
  EXPECT_EQ(rect->localScale(), Vector3(1, 1, 0));
}

TEST_F(ViewManagerTest, AnAnimationWhoseElementIsDestroyedEnds) {
  Run(1.5);  // the home screen's own animations are over
  const int before = rt.tasks().RunningCount();
  views().MoveRect(rect, {0, 0}, {0, 100}, 0.5f);
  EXPECT_EQ(rt.tasks().RunningCount(), before + 1);
  rt.Destroy(rect->gameObject());
  rt.Frame(kFrame);  // the task checks its element each step and ends quietly
  EXPECT_EQ(rt.tasks().RunningCount(), before);
}

TEST(LoadingTextTest, CyclesThreeDotsOverSevenSteps) {
  int dots = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 7; ++i) shown.emplace_back(SceneLoader::NextLoadingText(dots));
  EXPECT_EQ(shown, (std::vector<std::string>{"LOADING.", "LOADING..", "LOADING...", "LOADING.", "LOADING..",
                                             "LOADING...", "LOADING."}));
}

TEST_F(ViewManagerTest, OnlyForProcessingButtonHidesItselfAfterFiveRealSeconds) {
  GameObject& button = rt.activeScene().CreateObject("processing");
  button.AddComponent<OnlyForProcessingBtn>();
  rt.time().SetTimeScale(0);  // a stopped game does not hold it back
  Run(4.9);
  EXPECT_TRUE(button.activeSelf());
  Run(0.2);
  EXPECT_FALSE(button.activeSelf());

  rt.time().SetTimeScale(1);
  button.SetActive(true);
  Run(3.0);
  button.SetActive(false);  // ends the wait
  button.SetActive(true);   // and starts a new one
  Run(4.9);
  EXPECT_TRUE(button.activeSelf()) << "counted from the last activation, not the first";
  Run(0.2);
  EXPECT_FALSE(button.activeSelf());
}

}  // namespace
}  // namespace screenstest
