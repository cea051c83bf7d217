/*
 * Checks when coroutines run and what ends them. A task runs at once up to its first wait; after
 * that the runtime resumes it, depending on the kind of wait, after the updates or after
 * rendering. The tasks leave their traces in the journal or in variables passed by reference, and
 * the tests move time on with rt.Frame alone. Each task belongs to the component that started it
 * and ends with that component's activity, by its handle or by returning.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace platform;
using namespace coretest;

namespace {

struct TaskTest : ::testing::Test {
  Journal journal;  // outlives the runtime, which still reports on shutdown
  Runtime rt;
  Recorder* owner = nullptr;
  void SetUp() override {
    owner = &rt.activeScene().CreateObject("owner").AddComponent<Recorder>(&journal, "o");
    // Drops the owner's Awake and OnEnable. Its Start is still to come and shows up in the first
    // frame a test runs.
    journal.clear();
  }
};

Task WaitFrames(Journal& j, int frames, const Time& time) {
  j.push_back("begin@" + std::to_string(time.frameCount()));
  for (int i = 0; i < frames; ++i) {
    co_await WaitForNextFrame();
    j.push_back("step@" + std::to_string(time.frameCount()));
  }
}

TEST_F(TaskTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrameAfterUpdates) {
  rt.Frame(kFrame);  // frame 1: owner starts and updates
  journal.clear();
  owner->StartCoroutine(WaitFrames(journal, 2, rt.time()));
  EXPECT_EQ(journal, (Journal{"begin@1"}));
  rt.Frame(kFrame);
  rt.Frame(kFrame);
  rt.Frame(kFrame);
  // The last o.Update belongs to frame 4 and has no step after it, as the task returned after
  // step@3.
  EXPECT_EQ(journal, (Journal{"begin@1", "o.Update", "step@2", "o.Update", "step@3", "o.Update"}));
}

Task WaitSeconds(uint64_t& resumedAt, const Time& time, double seconds, bool real) {
  if (real) {
    co_await WaitForSecondsRealtime(seconds);
  } else {
    co_await WaitForSeconds(seconds);
  }
  // The tests loop until this is no longer 0. That works because even a wait of 0 seconds ends in
  // frame 1 at the earliest.
  resumedAt = time.frameCount();
}

struct SecondsCase {
  double seconds;
  // Scales the game clock only; a wait in real time takes no notice of it.
  float timeScale;
  bool real;
  uint64_t expectedFrame;  // started in frame 0, 60 frames per second
};

class TaskSecondsTest : public TaskTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(TaskSecondsTest, ResumesInFirstFrameWithEnoughTimePassed) {
  const SecondsCase c = GetParam();
  rt.time().SetTimeScale(c.timeScale);
  uint64_t resumedAt = 0;
  owner->StartCoroutine(WaitSeconds(resumedAt, rt.time(), c.seconds, c.real));
  // The limit lies well above the longest case of 120 frames, so a wait that never ends leaves 0
  // behind and fails the comparison.
  for (int i = 0; i < 400 && resumedAt == 0; ++i) rt.Frame(kFrame);
  EXPECT_EQ(resumedAt, c.expectedFrame);
}

// Game time grows by timeScale / 60 a frame: 0.55 s takes 33 frames at scale 1, and 0.5 s takes 60
// at scale 0.5. Sums of 1/60 need not hit 0.3 or 0.5 exactly, so these cases also show that
// rounding costs no extra frame.
INSTANTIATE_TEST_SUITE_P(Waits, TaskSecondsTest,
                         ::testing::Values(SecondsCase{0.5, 1, false, 30}, SecondsCase{0.55, 1, false, 33},
                                           SecondsCase{0.3, 1, false, 18}, SecondsCase{0, 1, false, 1},
                                           SecondsCase{0.5, 0.5f, false, 60}, SecondsCase{2, 1, true, 120},
                                           SecondsCase{1, 0, true, 60}));

TEST_F(TaskTest, RealTimeWaitOfTwoMinutesCostsNoRealTimeHeadless) {
  uint64_t resumedAt = 0;
  rt.time().SetTimeScale(0);  // the game clock stopped: real time still runs
  owner->StartCoroutine(WaitSeconds(resumedAt, rt.time(), 120, true));
  // 120 s x 60 = 7200 frames. The loop allows one more, so a wait that ends a frame late is
  // reported as 7201 and not as 0.
  for (int i = 0; i < 7201 && resumedAt == 0; ++i) rt.Frame(kFrame);
  EXPECT_EQ(resumedAt, 7200u);
}

Task AtEndOfFrame(Journal& j) {
  co_await WaitForEndOfFrame();
  j.push_back("endOfFrame");
  // This second wait must last until the next frame; if it were met at the same frame end, both
  // entries would follow the first render.
  co_await WaitForEndOfFrame();
  j.push_back("endOfFrame2");
}

TEST_F(TaskTest, EndOfFrameWaitResumesAfterRenderingOncePerFrame) {
  rt.render = [this](Runtime&) { journal.push_back("render"); };
  owner->StartCoroutine(AtEndOfFrame(journal));
  rt.Frame(kFrame);
  rt.Frame(kFrame);
  EXPECT_EQ(journal, (Journal{"o.Start", "o.Update", "render", "endOfFrame", "o.Update", "render", "endOfFrame2"}));
}

Task Forever(int& steps) {
  for (;;) {
    // Counted before the wait, so steps is 1 as soon as the task is started and 2 after one frame.
    ++steps;
    co_await WaitForNextFrame();
  }
}

TEST_F(TaskTest, DeactivationEndsTasksAndReactivationDoesNotRestartThem) {
  int steps = 0;
  TaskHandle h = owner->StartCoroutine(Forever(steps));
  rt.Frame(kFrame);
  EXPECT_EQ(steps, 2);
  owner->gameObject().SetActive(false);
  // A handle can still be asked after its task has ended.
  EXPECT_FALSE(h.IsRunning());
  owner->gameObject().SetActive(true);
  rt.Frame(kFrame);
  EXPECT_EQ(steps, 2);
}

TEST_F(TaskTest, DestructionAndStopByHandleEndTasks) {
  int a = 0, b = 0;
  TaskHandle ha = owner->StartCoroutine(Forever(a));
  GameObject& other = rt.activeScene().CreateObject("other");
  auto& otherOwner = other.AddComponent<Recorder>();
  TaskHandle hb = otherOwner.StartCoroutine(Forever(b));
  ha.Stop();
  rt.Destroy(other);
  rt.Frame(kFrame);
  // Both counters keep the 1 from the run up to the first wait. One task was stopped by its
  // handle, the other went with its object, and the frame after that resumed neither.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(ha.IsRunning());
  EXPECT_FALSE(hb.IsRunning());
  EXPECT_EQ(rt.tasks().RunningCount(), 0);
}

TEST_F(TaskTest, InactiveOwnerStartsNothing) {
  int steps = 0;
  owner->gameObject().SetActive(false);
  TaskHandle h = owner->StartCoroutine(Forever(steps));
  // Not even the part before the first wait ran, or steps would be 1.
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(h.IsRunning());
}

Task DeactivateSelfAfter(GameObject& self, double seconds, bool& after) {
  co_await WaitForSecondsRealtime(seconds);
  // This ends the owner's tasks while one of them is running. Its coroutine frame must outlive the
  // current step, as the next line still uses it; the task is dropped at its next wait, so the
  // last line is not reached.
  self.SetActive(false);
  after = true;  // the step that deactivated its own object still finishes
  co_await WaitForNextFrame();
  after = false;
}

TEST_F(TaskTest, TaskThatDeactivatesItsOwnObjectEndsSafely) {
  bool after = false;
  owner->StartCoroutine(DeactivateSelfAfter(owner->gameObject(), 0.1, after));
  // 0.1 s is 6 frames; the remaining ones would let a task that was wrongly kept alive set after
  // back to false.
  for (int i = 0; i < 10; ++i) rt.Frame(kFrame);
  EXPECT_TRUE(after);
  EXPECT_FALSE(owner->gameObject().activeSelf());
  EXPECT_EQ(rt.tasks().RunningCount(), 0);
}

Task Child(Journal& j) {
  j.push_back("child-begin");
  co_await WaitForNextFrame();
  j.push_back("child-end");
}

Task Parent(Journal& j) {
  j.push_back("parent-begin");
  co_await Child(j);
  j.push_back("parent-end");
}

TEST_F(TaskTest, AwaitedChildRunsAtOnceAndResumesItsParent) {
  owner->StartCoroutine(Parent(journal));
  EXPECT_EQ(journal, (Journal{"parent-begin", "child-begin"}));
  rt.Frame(kFrame);
  // The child's end resumes the parent in the same frame, so parent-end follows directly and no
  // further frame passes.
  EXPECT_EQ(journal, (Journal{"parent-begin", "child-begin", "o.Start", "o.Update", "child-end", "parent-end"}));
}

// The tag is taken by value, so the coroutine frame holds its own copy after the caller's
// temporary string is gone.
Task Tagged(Journal& j, std::string tag, double seconds) {
  co_await WaitForSeconds(seconds);
  j.push_back(tag);
}

TEST_F(TaskTest, TasksResumeInTheOrderTheyBeganWaiting) {
  owner->StartCoroutine(Tagged(journal, "first", 0.1));
  owner->StartCoroutine(Tagged(journal, "second", 0.05));
  owner->StartCoroutine(Tagged(journal, "third", 0.1));
  for (int i = 0; i < 10; ++i) rt.Frame(kFrame);
  Journal resumed;
  for (auto& e : journal)
    if (e == "first" || e == "second" || e == "third") resumed.push_back(e);
  // 0.05 s is 3 frames and 0.1 s is 6, so "second" comes first. The other two fall due in the same
  // frame and keep the order in which they were started.
  EXPECT_EQ(resumed, (Journal{"second", "first", "third"}));
}

TEST_F(TaskTest, FramesReservedByNeedServeThatManyTasksAtOnceWithoutGrowingThePool) {
  int steps = 0;
  TaskFrameNeeds needs;
  // The lambda makes a sample task from which the frame size is learnt. The sample is not handed
  // to StartCoroutine, so its body does not run and steps stays 0.
  needs.AddLike(100, [&] { return Forever(steps); });
  needs.AddLike(50, [&] { return Forever(steps); });  // frames of one size add up
  EXPECT_EQ(steps, 0) << "the probes never run";
  needs.Reserve();
  // Set to 0 so that the assert below can tell whether the probe really recorded a size.
  detail::LastTaskFrameSize() = 0;
  { Task probe = Forever(steps); }
  const std::size_t size = detail::LastTaskFrameSize();
  ASSERT_GT(size, 0u);
  // Read after the probe has gone out of scope, so it no longer holds a frame of this size.
  const std::size_t free = TaskFrameNeeds::FreeFrames(size);
  // The two needs ask for 100 + 50 = 150 frames. More may be free, for example from earlier tasks
  // of the same size, so only the lower bound is checked.
  ASSERT_GE(free, 150u);
  for (int i = 0; i < 150; ++i) owner->StartCoroutine(Forever(steps));
  EXPECT_EQ(steps, 150);
  // Each running task holds one frame, so the free count falls by exactly 150; had the pool grown
  // on the way, more would be left.
  EXPECT_EQ(TaskFrameNeeds::FreeFrames(size), free - 150) << "every frame came from the reserve";
}

}  // namespace
