// The persisted table: keys, types, defaults, writers, and the two writes that reach the disk at once.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ServicesFixture.h"
#include "gameplay/CharacterController.h"
#include "services/PreferenceKey.h"

namespace servicestest {
namespace {

using Tarquel::CoinManager;
using Tarquel::PreferenceKey;

// Both sides are compared by content with a literal spelled out here, so renaming a stored key
// fails the test. A changed key would make values saved by an earlier run read as absent.
TEST(PreferenceKeyTest, KeysAreTheStoredNames) {
  struct Case {
    const char* constant;
    const char* stored;
  };
  const Case cases[] = {
      {PreferenceKey::SAVED_LEVEL_PPK, "TARQUEL_SAVED_LEVEL"},
      {PreferenceKey::SELECTED_CHARACTER_PPK, "TARQUEL_CURRENT_CHARACTER"},
      {PreferenceKey::SOUND_PPK, "SOUND_KEY"},
      {PreferenceKey::MUSIC_PPK, "MUSIC_KEY"},
      {CoinManager::PPK_TOTALCOINS, "TOTALCOINS"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.constant, c.stored);
}

class PreferencesTest : public ServicesTest {
 protected:
  // A character object of the current scene, set up as the character scene sets up its copies.
  Tarquel::CharacterController& Character(const std::string& name, int price) {
    // The name also serves as the key under which ownership is stored. OnSetup is left to the
    // caller, so a test can look at a character before any ownership value exists.
    auto& c = rt->activeScene().CreateObject(name).AddComponent<Tarquel::CharacterController>();
    c.characterName = name;
    c.characterPrice = price;
    return c;
  }
};

TEST_F(PreferencesTest, AbsentKeysReadTheirDefaultsAndWritersStoreIntegers) {
  // The starting balance has to be in content before StartHub, which passes content on when it
  // builds the hub.
  content.initialCoins = 250;
  StartHub();
  EXPECT_FALSE(store.HasKey("TOTALCOINS"));
  EXPECT_EQ(coins().TotalCoins(), 250) << "no stored balance reads initialCoins";
  EXPECT_EQ(hub().CharacterContainer().SelectedCharacterIndex(), 0);
  EXPECT_EQ(coins().CollectedCoins(), 0);
  EXPECT_FALSE(Character("Robo", 100).IsUnlocked()) << "a missing ownership key counts as locked";

  // The fallbacks passed to GetInt differ from the expected values, so a missing key cannot pass
  // for a stored one. The balance goes 250 + 10 = 260, then 260 - 300 = -40.
  coins().AddTotalCoins(10);
  EXPECT_EQ(store.GetInt("TOTALCOINS", -1), 260) << "the first add starts from initialCoins";
  coins().RemoveTotalCoins(300);
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), -40) << "nothing refuses a negative balance";
  EXPECT_EQ(coins().TotalCoins(), -40);
  coins().SetTotalCoins(12);
  EXPECT_EQ(coins().TotalCoins(), 12);

  hub().CharacterContainer().SetSelectedCharacterIndex(7);
  EXPECT_EQ(hub().CharacterContainer().SelectedCharacterIndex(), 7) << "returned as stored, not clamped";

  for (const auto& [key, value] : store.All())
    EXPECT_TRUE(std::holds_alternative<int32_t>(value)) << key << " is stored as an integer";
}

TEST_F(PreferencesTest, CollectedCoinsLiveInMemoryOnly) {
  StartHub();
  // The snapshot is taken after StartHub because the start itself stores values such as the sound
  // switches; the final comparison then covers just the collected-coin calls.
  const auto before = store.All();
  coins().AddCollectedCoins(1);
  coins().AddCollectedCoins(1);
  coins().RemoveCollectedCoins(1);
  EXPECT_EQ(coins().CollectedCoins(), 1);
  coins().SetCollectedCoins(9);
  EXPECT_EQ(coins().CollectedCoins(), 9);
  coins().ResetCollectedCoins();
  EXPECT_EQ(coins().CollectedCoins(), 0);
  EXPECT_EQ(store.All(), before);
}

TEST_F(PreferencesTest, FirstSetUpStoresOwnershipByPriceAndNeverOverwrites) {
  StartHub();
  store.SetInt("Bought", 1);  // unlocked in an earlier run although priced
  store.SetInt("Odd", 0);     // a free character stored locked stays locked: values are not repaired
  struct Case {
    const char* name;
    int price;
    int expected;
  };
  const Case cases[] = {{"Free", 0, 1}, {"Priced", 300, 0}, {"Bought", 300, 1}, {"Odd", 0, 0}};
  for (const Case& c : cases) {
    auto& character = Character(c.name, c.price);
    // Where no key exists, the first call stores 1 for a price of 0 and 0 for a price of 300; the
    // second must find that value and leave it. Bought keeps 1 despite its price, and Odd keeps 0
    // despite being free.
    character.OnSetup();
    character.OnSetup();
    EXPECT_EQ(store.GetInt(c.name, -1), c.expected) << c.name;
    EXPECT_EQ(character.IsUnlocked(), c.expected == 1) << c.name;
  }
}

// The store on disk, and a second connection that sees only what was written to the file.
class FlushTest : public PreferencesTest {
 protected:
  TempDir dir;
  std::filesystem::path file;
  // The base set-up builds the test clips. The in-memory store is then replaced before StartHub
  // runs, so the hub works on the file from its first read.
  void SetUp() override {
    PreferencesTest::SetUp();
    file = dir.path() / "prefs.db";
    store = platform::PreferenceStore::Open(file);
  }
  // Opens the file anew for each call, so values still waiting in the fixture's store are not
  // seen. -999 means the file opened but lacks the key, -1000 that it could not be opened;
  // expecting -999 therefore also proves that the file can be read.
  int OnDisk(const char* key) {
    auto other = platform::PreferenceStore::TryOpen(file);
    return other ? other->GetInt(key, -999) : -1000;
  }
};

TEST_F(FlushTest, SelectingACharacterReachesTheDiskAtOnce) {
  StartHub();
  coins().AddTotalCoins(40);  // relies on the store's own saving at exit
  EXPECT_EQ(OnDisk("TOTALCOINS"), -999);
  hub().CharacterContainer().SetSelectedCharacterIndex(2);
  EXPECT_EQ(OnDisk("TARQUEL_CURRENT_CHARACTER"), 2);
  // No unsaved change is left, so the 40 coins added earlier went to the file along with the
  // selection.
  EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST_F(FlushTest, UnlockingACharacterReachesTheDiskAtOnceWithItsPrice) {
  store.SetInt("TOTALCOINS", 500);
  ASSERT_TRUE(store.Save());
  StartHub();
  auto& character = Character("Robo", 500);
  character.OnSetup();
  EXPECT_EQ(OnDisk("Robo"), -999) << "the first set-up is not flushed";
  const int oneShots = sound().soundSource->oneShotsStarted();
  character.Unlock();
  EXPECT_EQ(OnDisk("Robo"), 1);
  EXPECT_EQ(OnDisk("TOTALCOINS"), 0) << "the price leaves the stored balance in the same write";
  EXPECT_TRUE(character.IsUnlocked());
  EXPECT_EQ(coins().TotalCoins(), 500) << "the screens see the price leave as a count, after 0.2 s";
  EXPECT_EQ(sound().soundSource->oneShotsStarted(), oneShots + 2) << "unlock, then the counter's sound";
  EXPECT_EQ(sound().soundSource->lastOneShot(), sound().rewarded.AudioClip());
  // The delay ends in the 12th frame, which already takes the first of the 30 counting steps, so
  // the count is over by frame 41 and one frame is spare.
  Frames(12 + 30);
  EXPECT_EQ(coins().TotalCoins(), 0);
}

TEST_F(FlushTest, OtherWritesWaitForTheStoresOwnSave) {
  StartHub();
  sound().ToggleSound();
  sound().ToggleMusic();
  coins().AddTotalCoins(5);
  Character("Robo", 10).OnSetup();
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(OnDisk("SOUND_KEY"), -999);
  EXPECT_EQ(OnDisk("TOTALCOINS"), -999);
}

TEST_F(PreferencesTest, ReportShowsTheBalancesTheScreensShow) {
  StartHub();
  coins().AddTotalCoins(30);
  coins().AddCollectedCoins(4);
  nlohmann::json state = nlohmann::json::object();
  coins().WriteReport(state);
  EXPECT_EQ(state["totalCoins"], 30);
  EXPECT_EQ(state["collectedCoins"], 4);
}

}  // namespace
}  // namespace servicestest
