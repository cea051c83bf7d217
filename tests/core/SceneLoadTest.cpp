/*
 * Checks how the active scene is replaced: by a plain load at the end of the frame, by an async
 * load over several frames, or not at all when the name is unknown. The fixture registers builders
 * for two scenes with one Recorder each, so the journal shows when the old scene goes and the new
 * one comes.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace coretest;

namespace {

// Adds one in each frame after the one it was started in and never returns, so a gap in the count
// means that a frame was missed.
Task CountFrames(int& frames) {
  for (;;) {
    co_await WaitForNextFrame();
    ++frames;
  }
}

struct SceneLoadTest : ::testing::Test {
  Journal journal;  // outlives the runtime, which still reports on shutdown
  Runtime rt;
  void SetUp() override {
    rt.scenes().Register("A", [this](Scene& s) { s.CreateObject("a").AddComponent<Recorder>(&journal, "a"); });
    rt.scenes().Register("B", [this](Scene& s) { s.CreateObject("b").AddComponent<Recorder>(&journal, "b"); });
  }
};

TEST_F(SceneLoadTest, PlainLoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  rt.StartScene("A");
  GameObject& keeper = rt.activeScene().CreateObject("keeper");
  auto& k = keeper.AddComponent<Recorder>(&journal, "k");
  rt.DontDestroyOnLoad(keeper);
  int frames = 0;
  k.StartCoroutine(CountFrames(frames));
  rt.Frame(kFrame);
  rt.scenes().LoadScene("B");
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "A");
  journal.clear();
  rt.Frame(kFrame);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "B");
  // The frame finishes its updates with the old scene, which is then torn down before the new one
  // is awoken. There is no k.OnDisable because the keeper survives, and no b.Start because that
  // waits for the next frame.
  EXPECT_EQ(journal, (Journal{"a.Update", "k.Update", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
  rt.Frame(kFrame);
  EXPECT_EQ(frames, 3) << "a surviving object's task keeps going across the load";
  EXPECT_NE(rt.persistentScene().Find("keeper"), nullptr);
  EXPECT_EQ(rt.activeScene().Find("a"), nullptr);
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressOverFramesThenActivates) {
  rt.StartScene("A");
  auto op = rt.scenes().LoadSceneAsync("B");
  std::vector<float> progress;
  int frames = 0;
  // The limit of 20 keeps a load that never finishes from hanging the test; the assert after the
  // loop then reports it.
  while (!op->isDone && frames < 20) {
    progress.push_back(op->progress);
    rt.Frame(kFrame);
    ++frames;
  }
  ASSERT_TRUE(op->isDone);
  // A plain load is done after one frame, so at least two show that the work was really spread
  // out.
  EXPECT_GE(frames, 2);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "B");
  rt.Frame(kFrame);
  EXPECT_EQ(journal.back(), "b.Update");
  EXPECT_NE(std::find(journal.begin(), journal.end(), "b.Start"), journal.end());
}

TEST_F(SceneLoadTest, UnknownSceneIsReportedAndChangesNothing) {
  rt.StartScene("A");
  // The capture begins before the request, so the message is caught whether it comes from
  // LoadScene or from the frame that follows.
  ScopedLogCapture log;
  rt.scenes().LoadScene("Nowhere");
  rt.Frame(kFrame);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "A");
  EXPECT_TRUE(log.Contains("Nowhere"));
}

}  // namespace
