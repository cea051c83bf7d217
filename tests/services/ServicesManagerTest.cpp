/*
 * Checks that one services hub lives at a time: the first is kept in the persistent scene and is
 * what Instance returns, and a later copy is destroyed before its components wake. Two routes to a
 * copy are tried, a loaded scene that brings a hub of its own and a hub built straight into the
 * running scene. Ending the runtime ends its hub too, after which a new start builds another. A
 * Ref that turns false is the sign that a copy is gone.
 */
#include "services/ServicesManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"

namespace servicestest {
namespace {

using Journal = std::vector<std::string>;

// Records the lifecycle calls that reach a component placed after the services on a hub object.
class Probe : public platform::ComponentT<Probe> {
 public:
  Probe() = default;
  explicit Probe(Journal* journal) : journal_(journal) {}
  void Awake() override { journal_->push_back("Awake"); }
  void Start() override { journal_->push_back("Start"); }
  void Update() override { journal_->push_back("Update"); }

 private:
  // The lifecycle methods write through this pointer without a check, so a probe meant to receive
  // them needs a journal that outlasts it.
  Journal* journal_ = nullptr;
};

TEST_F(ServicesTest, FirstHubWinsSurvivesLoadsAndLaterCopiesDieBeforeAnyServiceWakes) {
  StartHub();
  Tarquel::ServicesManager* first = Tarquel::ServicesManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->gameObject().scene(), &rt->persistentScene()) << "the first hub is kept across loads";
  first->CoinManager().AddCollectedCoins(3);

  Journal copyJournal;
  platform::Ref<Tarquel::SoundManager> copySound;
  rt->scenes().Register("Character", [&](platform::Scene& s) {
    platform::GameObject& copy = Tarquel::CreateServicesHub(s, content);
    // The probe joins while the scene is still being built, before the copy has woken; any entry
    // in its journal would show that the copy got past that point.
    copy.AddComponent<Probe>(&copyJournal);
    copySound = copy.GetComponent<Tarquel::SoundManager>();
  });
  rt->scenes().LoadScene("Character");
  Frames(3);

  EXPECT_EQ(rt->scenes().ActiveSceneName(), "Character");
  EXPECT_TRUE(copyJournal.empty()) << "a later hub's components get no Awake, Start or Update";
  EXPECT_FALSE(copySound) << "the later hub object is destroyed";
  // The surviving hub belongs to the persistent scene, so finding nothing in the active one fits
  // with Instance still returning the first hub.
  EXPECT_EQ(rt->activeScene().Find("ServicesManager"), nullptr);
  EXPECT_EQ(Tarquel::ServicesManager::Instance(), first);
  EXPECT_EQ(first->CoinManager().CollectedCoins(), 3) << "the first hub's state carries on";
  EXPECT_TRUE(first->SoundManager().soundSource) << "the first hub's services stay open";
}

TEST_F(ServicesTest, HubBuiltIntoTheLiveSceneWhileOneLivesIsGoneWithinTheCall) {
  StartHub();
  Tarquel::ServicesManager* first = Tarquel::ServicesManager::Instance();
  // In a running scene the copy is destroyed before CreateServicesHub returns, so its result
  // serves here just to ask whether the object is still alive.
  platform::Ref<platform::GameObject> copy(&Tarquel::CreateServicesHub(rt->activeScene(), content));
  EXPECT_FALSE(copy);
  EXPECT_EQ(Tarquel::ServicesManager::Instance(), first);
}

TEST_F(ServicesTest, AccessorsReturnTheWiredServicesOfTheHubObject) {
  StartHub();
  platform::GameObject& object = hub().gameObject();
  EXPECT_EQ(&hub().CoinManager(), object.GetComponent<Tarquel::CoinManager>());
  EXPECT_EQ(&hub().SoundManager(), object.GetComponent<Tarquel::SoundManager>());
  EXPECT_EQ(&hub().CharacterContainer(), object.GetComponent<Tarquel::CharacterContainer>());
  EXPECT_EQ(&hub().RewardCoinManager(), object.GetComponent<Tarquel::RewardCoinManager>());
  // The hub component must come first, or services of a later copy would wake before it dies.
  EXPECT_EQ(object.components().front().get(), &hub());
}

TEST_F(ServicesTest, ANewRuntimeStartsWithItsOwnHub) {
  StartHub();
  rt.reset();
  EXPECT_EQ(Tarquel::ServicesManager::Instance(), nullptr) << "a hub whose runtime ended reads as none";
  StartHub();
  ASSERT_NE(Tarquel::ServicesManager::Instance(), nullptr);
  EXPECT_EQ(&Tarquel::ServicesManager::Instance()->gameObject().scene(), &rt->persistentScene());
}

}  // namespace
}  // namespace servicestest
