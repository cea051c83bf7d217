// Every component type content can name is copied whole: a copy of a template holds every
// described field of its original, so no authored value is lost on the way into play.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "services/DailyRewardItemController.h"
#include "services/CoinFlight.h"
#include "services/DailyRewardViewController.h"
#include "screens/EnvironmentViewController.h"
#include "services/MediationAdController.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/TestHost.h"
#include "app/Host.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/BackPanel.h"
#include "screens/EndGameViewController.h"
#include "screens/PlayingViewController.h"
#include "screens/ReviveViewController.h"

namespace {

using nlohmann::json;

// A value other than the default for every described field of every registered type. References
// point at "Target", which carries every kind of component a field may want.
const std::map<std::string, json>& Samples() {
  // Keyed by the registered type name, then by field name. Strings such as Target and Label name
  // the children that Subject makes. A type with no described fields still needs its empty object,
  // or the test reports it as having no sample. The test asks only for the field names at the top:
  // for settings or a list such as listLevelConfig, one entry that makes the whole field differ
  // from its default is enough, and keys left out inside it are not noticed.
  static const std::map<std::string, json> samples = {
      {"MeshFilter", {{"sharedMesh", "Sphere"}}},
      {"MeshRenderer", {{"sharedMaterial", "Piece"}, {"castShadows", false}}},
      {"Camera",
       {{"fieldOfView", 40}, {"nearClipPlane", 0.5}, {"farClipPlane", 90}, {"orthographic", true},
        {"orthographicSize", 3}, {"backgroundColor", {0.1, 0.2, 0.3}}, {"fogColor", {0.4, 0.5, 0.6}},
        {"fogStart", 11}, {"fogEnd", 77}, {"minAspect", 0.5}}},
      {"Light",
       {{"color", {0.9, 0.8, 0.7}}, {"intensity", 0.5}, {"shadows", false}, {"shadowStrength", 0.25},
        {"ambientSkyColor", {0.1, 0.3, 0.5}}, {"ambientGroundColor", {0.2, 0.4, 0.6}}, {"ambientIntensity", 0.3}}},
      {"ParticleSystem", {{"playOnAwake", true}, {"settings", {{"duration", 3.5}, {"looping", true}}}}},
      {"Rigidbody", {{"mass", 7.5}, {"isKinematic", true}}},
      {"BoxCollider", {{"isTrigger", true}, {"center", {0, 0.5, 0}}, {"size", {2, 3, 4}}}},
      {"SphereCollider", {{"isTrigger", true}, {"center", {0, 0.5, 0}}, {"radius", 0.25}}},
      {"MeshCollider", {{"isTrigger", true}, {"center", {0, 0.5, 0}}}},
      {"DominoPackController", json::object()},
      {"DominoTileController",
       {{"collisionColor", {1, 0, 0}}, {"rigid", "Target"}, {"meshRenderer", "Target"}, {"boxCollider", "Target"}}},
      {"ItemController",
       {{"minRotatingSpeed", 10}, {"maxRotatingSpeed", 20}, {"meshRender", "Target"}, {"playerLayer", {"Player"}},
        {"dominoLayer", {"Domino"}}}},
      {"ObstacleController", {{"meshRenderer", "Target"}}},
      {"ObjectMover",
       {{"limitLeftXAxis", -4}, {"limitRightXAxis", 4}, {"movingTime", 2.5}, {"movingDelay", 0.5}, {"lerpType", "EaseInQuad"}}},
      {"ObjectRotator", {{"rotateAngle", 45}, {"rotatingSpeed", 2.5}, {"rotatingDelay", 1.5}, {"lerpType", "EaseInQuad"}}},
      {"ObjectScaler",
       {{"minScale", {0.5, 0.5, 0.5}}, {"maxScale", {3, 3, 3}}, {"scaleTime", 2.5}, {"scaleDelay", 0.5},
        {"lerpType", "EaseInQuad"}, {"meshCollider", "Target"}}},
      {"CharacterController",
       {{"characterName", "Pebble"}, {"characterPrice", 250}, {"meshFilters", {"Target"}}, {"meshRenders", {"Target"}},
        {"SequenceNumber", 3}}},
      {"HomeManager",
       {{"characterTrans", "Target"}, {"characterMeshFilter", "Target"}, {"characterMeshRenderer", "Target"},
        {"wallLayer", {"Wall"}}, {"groundTopMeshFilter", "Target"}, {"groundTopMeshRenderer", "Target"},
        {"groundBottomMeshFilter", "Target"}, {"groundBottomMeshRenderer", "Target"}, {"wallMeshFilter", "Target"},
        {"wallMeshRenderer", "Target"}, {"listEnvironmentSelectionData", {{{"environmentType", "RED"}}}}}},
      {"DailyRewardItemController", {{"rewardDayTxt", "Label"}, {"rewardedCoinTxt", "Label"}, {"claimedPanel", "Target"}}},
      {"DailyRewardViewController",
       {{"dailyRewardPanelTrans", "Target"}, {"blackPanel", "Target"}, {"nextRewardCoinTxt", "Label"}, {"claimBtn", "Target"},
        {"claimTxt", "Label"}, {"freeCoinsBtn", "Target"}, {"dailyRewardItemControls", {"Target", "Target"}},
        {"mediationAdController", "Target"}, {"coinFlight", "Target"}, {"coinCounter", "Target"}}},
      {"PlatformServicesController", {{"privacyPolicyLink", "https://policy.invalid/sample"}, {"gdprPopup", "Target"}}},
      {"IngameManager",
       {{"testingLevel", 3}, {"reviveWaitTime", 2.5}, {"listLevelConfig", {{{"levelNumber", 4}}}},
        {"groundTopMeshFilter", "Target"}, {"groundTopMeshRenderer", "Target"}, {"groundBottomMeshFilter", "Target"},
        {"groundBottomMeshRenderer", "Target"}, {"wallMeshFilter", "Target"}, {"wallMeshRenderer", "Target"},
        {"backgroundMaterial", "Background"}, {"completedLevelEffects", {"Target"}}}},
      {"PlayerController",
       {{"forceFactor", 3.5}, {"speedDecreaseFactor", 0.5}, {"meshRenderer", "Target"}, {"meshFilder", "Target"},
        {"wallLayer", {"Wall"}}, {"dominoLayer", {"Domino"}}, {"obstacleLayer", {"Obstacle"}}}},
      {"PoolManager", {{"markerTemplate", "template:Marker"}, {"listEnvironmentSelectionData", {{{"environmentType", "RED"}}}}}},
      {"EffectManager", {{"cubeSmokeEffectTemplate", "template:SmokePuff"}, {"coinCollectEffectTemplate", "template:CoinSparkle"}}},
      {"DressingMirror", {{"sourceFilter", "Target"}, {"sourceRenderer", "Target"}}},
      {"PlayFeedbackController",
       {{"coinCounterTrans", "Target"}, {"coinCountTxt", "Label"}, {"listPlusOneTxt", {"Label"}},
        {"packBannerTrans", "Target"}, {"progressBackTrans", "Target"}, {"listPackDivider", {"Target"}},
        {"hintTrans", "Target"}}},
      {"ThemeDressing", {{"environmentType", "RED"}}},
      {"FieldCamera",
       {{"follow", 0.3}, {"pushIn", 0.2}, {"pushInDelay", 0.5}, {"followRate", 2.0}, {"returnRate", 5.0},
        {"margin", 0.7}, {"shake", 0.3}, {"strongHitSpeed", 9.0}}},
      {"Button", {{"interactable", false}, {"pressedScale", 0.5}, {"pressedTint", 0.5}}},
      {"ScrollRect",
       {{"content", "Target"}, {"horizontal", false}, {"vertical", true}, {"movementType", "Clamped"},
        {"elasticity", 0.5}, {"inertia", false}, {"decelerationRate", 0.5}}},
      {"LoadingViewController", {{"loadingTxt", "Label"}, {"loadingSliderImg", "Target"}}},
      {"IngameViewController",
       {{"playingViewControl", "Target"}, {"reviveViewControl", "Target"}, {"endGameViewControl", "Target"}}},
      {"PlayingViewController",
       {{"topBarTrans", "Target"}, {"levelProgressCountTxt", "Label"}, {"levelProgressSliderImg", "Target"}}},
      {"ReviveViewController",
       {{"reviveSliderViewTrans", "Target"}, {"reviveSliderImg", "Target"}, {"reviveCountTxt", "Label"},
        {"reviveBtnTrans", "Target"}, {"closeReviveViewBtnTrans", "Target"}}},
      {"OnlyForThisButton", {{"stopBouncingBTN", "Target"}}},
      {"BackPanel", {{"closeButton", "Target"}, {"modal", true}}},
      {"SceneLoader", json::object()},
      {"SceneFade", {{"veil", "Target"}}},
      {"Sweep", {{"period", 2.5}}},
      {"CoinFlight", {{"coins", {"Target", "Target"}}}},
      {"CharacterManager", json::object()},
      {"CharacterItemController",
       {{"characterItemRoundImg", "Target"}, {"characterImg", "Target"}, {"blackPanelTrans", "Target"}, {"charName", "Label"}}},
      {"ScrollviewSnap", {{"snapTime", 0.5}, {"scrollRect", "Target"}, {"contentGridLayoutGroup", "Target"}}},
      {"EnvironmentViewController", {{"itemsScrollViewTrans", "Target"}}},
      {"EnvironmentItemController",
       {{"environmentType", "RED"}, {"unlockPrice", 250}, {"lockPanelTrans", "Target"}, {"unlockBtnTrans", "Target"},
        {"lockPanel", "Target"}, {"unlockPriceTxt", "Label"}}},
      {"SceneStartReporter", json::object()},
  };
  // The map is built on the first call and the same one comes back afterwards. The test relies on
  // that: it compares an iterator from one call with the end from another, which has a meaning
  // only within a single map.
  return samples;
}

// Screen controllers whose every field is a reference to an element of their screen.
const char* const kAllReferences[] = {"HomeViewController", "EndGameViewController", "CharacterViewController"};

// One host serves the whole test, and Subject adds one more tree of templates to it for each type
// the test goes through. Nothing is taken down between types, so what Subject builds must not
// depend on being alone in the template scene.
class ComponentCopyTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order of declaration, so with the store ahead of the host,
  // the host goes first and the store it was given by pointer is still there while it does.
  platform::PreferenceStore store = platform::PreferenceStore::InMemory();
  std::unique_ptr<app::Host> host;

  void SetUp() override {
    app::HostDef def;
    def.store = &store;
    def.ads = "never";
    host = testsupport::CreateHost(def);
    ASSERT_TRUE(host);
  }

  // A template with the component under test and a "Target" child that every reference can name.
  platform::GameObject& Subject(const platform::ComponentType& type, const json& fields) {
    platform::Runtime& rt = host->runtime();
    // The type name makes each subject's name its own, SubjectCamera or SubjectLight, because all
    // of them stay in the same template scene for the length of the test. Target and Label repeat
    // under every root instead, so the load context below carries the root they belong to.
    platform::GameObject& root = rt.templates().CreateObject("Subject" + type.name);
    platform::GameObject& target = rt.templates().CreateObject("Target", &root);
    target.AddComponent<platform::ui::RectTransform>();
    target.AddComponent<platform::ui::Image>();
    target.AddComponent<platform::ui::CanvasGroup>();
    target.AddComponent<platform::MeshFilter>();
    target.AddComponent<platform::MeshRenderer>();
    target.AddComponent<platform::Rigidbody>();
    target.AddComponent<platform::BoxCollider>();
    target.AddComponent<platform::MeshCollider>();
    target.AddComponent<platform::ui::ScrollRect>();
    target.AddComponent<platform::ui::GridLayoutGroup>();
    target.AddComponent<platform::ui::Button>();
    target.AddComponent<platform::ParticleSystem>();
    target.AddComponent<Tarquel::PlayingViewController>();
    target.AddComponent<Tarquel::ReviveViewController>();
    target.AddComponent<Tarquel::BackPanel>();
    target.AddComponent<Tarquel::EndGameViewController>();
    target.AddComponent<platform::ui::Button>();
    target.AddComponent<Tarquel::DailyRewardItemController>();
    target.AddComponent<Tarquel::DailyRewardViewController>();
    target.AddComponent<Tarquel::EnvironmentViewController>();
    target.AddComponent<Tarquel::MediationAdController>();
    target.AddComponent<Tarquel::CoinFlight>();
    // A text needs an element of its own: an element holds one graphic.
    platform::GameObject& label = rt.templates().CreateObject("Label", &root);
    label.AddComponent<platform::ui::RectTransform>();
    label.AddComponent<platform::ui::Text>();
    platform::LoadContext ctx;
    ctx.file = "sample";
    ctx.runtime = &rt;
    ctx.root = &root;
    ctx.self = &root;
    // The component is created detached, filled, and only then given to the root. The pointer is
    // moved away at that point, so the test has to search the root's components to get at it
    // again.
    std::unique_ptr<platform::Component> component = type.create();
    platform::Status loaded = type.load(*component, fields, ctx);
    if (loaded) loaded = platform::FinishLoad(ctx);
    // An ASSERT cannot be used in a function that returns a value. A failed load is therefore
    // recorded with the type's name and the component is attached all the same, so the comparisons
    // that follow may report further failures that come from this one.
    EXPECT_TRUE(loaded) << type.name << ": " << (loaded ? "" : loaded.error().message);
    root.AddComponent(std::move(component));
    return root;
  }
};

// Three checks in turn for each type: the sample names every field, every sampled value differs
// from the default, and the copy equals the original. The first two give the third its worth. A
// field the copy forgets keeps its default, so if the original held the default as well, the
// comparison would pass and the loss would go unseen.
TEST_F(ComponentCopyTest, ACopyHoldsEveryDescribedFieldOfEveryRegisteredType) {
  const platform::ComponentRegistry& registry = host->assets().registry;
  for (const auto& [name, type] : registry.all()) {
    SCOPED_TRACE(name);
    json fields;
    // A hand-written sample wins over the generated one. A type with neither fails the test but
    // does not end it, so the types after it are still checked in the same run.
    if (auto it = Samples().find(name); it != Samples().end()) {
      fields = it->second;
    } else if (std::find(std::begin(kAllReferences), std::end(kAllReferences), name) != std::end(kAllReferences)) {
      // Each reference names the element that carries what its field wants.
      fields = json::object();
      // A name ending in Txt gets the child that has the Text, any other gets Target. This only
      // suits types made up of references: a number or colour field would be handed the string
      // Target as its value.
      for (const std::string& field : type.fields) fields[field] = field.ends_with("Txt") ? "Label" : "Target";
      // A template field wants an object, which "Target" is too.
    } else {
      ADD_FAILURE() << "no sample for " << name << ": add one with a value other than the default for every field";
      continue;
    }
    // Fields generated just above pass this by construction. It matters for the hand-written
    // samples, when a type gains a field and its entry in Samples does not. It works one way only:
    // a key in the sample that the type does not describe is not caught here.
    for (const std::string& field : type.fields)
      EXPECT_TRUE(fields.contains(field)) << "the sample leaves out " << name << "." << field;

    platform::GameObject& original = Subject(type, fields);
    const platform::Component* authored = nullptr;
    for (const auto& c : original.components()) authored = type.is(*c) ? c.get() : authored;
    // This has to be fatal because the pointer is dereferenced below, and it ends the whole test:
    // the types that come later in the registry are not looked at.
    ASSERT_NE(authored, nullptr);
    // This starts as the list of all fields and loses each one that differs from an untouched
    // component. Take Rigidbody with mass and isKinematic: both differ, both are struck out, and
    // the list ends empty. Were the sampled mass equal to the default, differ would hold
    // isKinematic alone and mass would be left over to be reported.
    std::vector<std::string> sameAsDefault;
    const std::unique_ptr<platform::Component> fresh = type.create();
    for (const std::string& field : type.fields) sameAsDefault.push_back(field);
    std::vector<std::string> differ;
    // The result is dropped because a difference is what is wanted here; the names collected in
    // differ are what counts. They have to be spelled as in type.fields, or the erase below would
    // miss them.
    type.same(*authored, *fresh, &differ);
    for (const std::string& field : differ) std::erase(sameAsDefault, field);
    EXPECT_TRUE(sameAsDefault.empty()) << "fields the sample leaves at their default: " << testing::PrintToString(sameAsDefault);

    platform::GameObject& copy = host->runtime().Instantiate(original, nullptr, &host->runtime().templates());
    const platform::Component* copied = nullptr;
    for (const auto& c : copy.components()) copied = type.is(*c) ? c.get() : copied;
    ASSERT_NE(copied, nullptr);
    std::vector<std::string> lost;
    EXPECT_TRUE(type.same(*authored, *copied, &lost)) << "lost in the copy: " << testing::PrintToString(lost);
  }
}

}  // namespace
