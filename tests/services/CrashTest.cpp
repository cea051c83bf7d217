// An application killed while coins are being counted keeps exactly the coins it granted and spent.
// Each case runs the game's services in a child process on a store file, kills it with SIGKILL at a
// chosen moment, and reads the file afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "ServicesFixture.h"
#include "gameplay/CharacterController.h"

namespace servicestest {
namespace {

struct CrashCase {
  const char* name;
  int startBalance;
  /// Asks for the counts; the child then runs frames until `until` holds.
  std::function<void(Tarquel::ServicesManager&, platform::Runtime&)> request;
  std::function<bool(Tarquel::CoinManager&)> until;
  int expectedBalance;
  const char* ownedCharacter;  // stored as 1 afterwards, or null
};

// Runs in the child: never returns. Reports the shown balance through `out`, then waits to be killed.
[[noreturn]] void RunChild(const CrashCase& c, const std::filesystem::path& file, int out) {
  platform::AudioDevice device(platform::AudioDeviceDef{.silent = true});
  platform::PreferenceStore store = platform::PreferenceStore::Open(file);
  store.SetInt("TOTALCOINS", c.startBalance);
  if (!store.Save()) _exit(10);
  {
    platform::Runtime rt;
    rt.Provide(&store);
    rt.Provide(&device);
    rt.scenes().Register("Home", [](platform::Scene& s) { Tarquel::CreateServicesHub(s, Tarquel::HubContent{}); });
    rt.StartScene("Home");
    rt.Frame(kFrame);
    Tarquel::ServicesManager& hub = *Tarquel::ServicesManager::Instance();
    c.request(hub, rt);
    int frames = 0;
    while (!c.until(hub.CoinManager())) {
      if (++frames > 600) _exit(11);
      rt.Frame(kFrame);
    }
    const int shown = hub.CoinManager().TotalCoins();
    if (write(out, &shown, sizeof shown) != static_cast<ssize_t>(sizeof shown)) _exit(12);
    for (;;) pause();
  }
}

class CrashTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashTest, KilledMidCountKeepsEveryCoin) {
  const CrashCase& c = GetParam();
  TempDir dir;
  const std::filesystem::path file = dir.path() / "prefs.db";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    RunChild(c, file, pipeFds[1]);
  }
  close(pipeFds[1]);
  int shown = 0;
  const ssize_t got = read(pipeFds[0], &shown, sizeof shown);
  close(pipeFds[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof shown)) << "the child ended early, exit status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_NE(shown, c.expectedBalance) << "the child was killed before its count ended";

  // TryOpen refuses a damaged file, so this also checks that the kill left none.
  auto reopened = platform::PreferenceStore::TryOpen(file);
  ASSERT_TRUE(reopened) << reopened.error().message;
  EXPECT_EQ(reopened->GetInt("TOTALCOINS", -99999), c.expectedBalance);
  if (c.ownedCharacter) {
    EXPECT_EQ(reopened->GetInt(c.ownedCharacter, 0), 1);
  }
}

bool Between(int value, int low, int high) { return value > low && value < high; }

INSTANTIATE_TEST_SUITE_P(
    Counts, CrashTest,
    ::testing::Values(
        CrashCase{"RewardMidCount", 100,
                  [](Tarquel::ServicesManager& hub, platform::Runtime&) { hub.RewardCoinManager().RewardTotalCoins(37, 0.2f); },
                  [](Tarquel::CoinManager& coins) { return Between(coins.TotalCoins(), 115, 137); }, 137, nullptr},
        CrashCase{"RewardDuringDelay", 100,
                  [](Tarquel::ServicesManager& hub, platform::Runtime& rt) {
                    hub.RewardCoinManager().RewardTotalCoins(37, 0.2f);
                    rt.Frame(kFrame);
                  },
                  [](Tarquel::CoinManager& coins) { return coins.TotalCoins() == 100; }, 137, nullptr},
        CrashCase{"PurchaseMidCount", 500,
                  [](Tarquel::ServicesManager& hub, platform::Runtime& rt) {
                    auto& robo = rt.activeScene().CreateObject("Robo").AddComponent<Tarquel::CharacterController>();
                    robo.characterName = "Robo";
                    robo.characterPrice = 500;
                    robo.OnSetup();
                    robo.Unlock();
                    (void)hub;
                  },
                  [](Tarquel::CoinManager& coins) { return Between(coins.TotalCoins(), 0, 300); }, 0, "Robo"},
        CrashCase{"OverlappingCounts", 100,
                  [](Tarquel::ServicesManager& hub, platform::Runtime& rt) {
                    hub.RewardCoinManager().RewardTotalCoins(50, 0.0f);
                    for (int i = 0; i < 10; ++i) rt.Frame(kFrame);
                    hub.RewardCoinManager().RewardTotalCoins(30, 0.0f);
                    hub.RewardCoinManager().RemoveTotalCoins(0.0f, 15);
                    rt.Frame(kFrame);
                  },
                  [](Tarquel::CoinManager& coins) { return coins.HeldTotalCoins() != 0 && coins.TotalCoins() > 150; },
                  165, nullptr}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace servicestest
