#pragma once
// The game's real scenes and content (as in the gameplay fixture), entered at the character scene or
// at the home screen with its environment panel, with helpers to read what the two screens show.
#include <nlohmann/json.hpp>

#include "../gameplay/GameplayFixture.h"
#include "screens/CharacterManager.h"
#include "screens/CharacterViewController.h"
#include "screens/EnvironmentViewController.h"
#include "screens/HomeViewController.h"
#include "screens/ScrollviewSnap.h"

namespace selectiontest {

using namespace Tarquel;
using gameplaytest::k60;

class SelectionTest : public gameplaytest::GameplayTest {
 protected:
  /// Boots and runs the first frame of `scene`.
  void Enter(const char* scene) {
    rt->StartScene(scene);
    rt->Frame(k60);
  }
  /// Loads `scene` through the screen manager, as a button does, and runs until it has started.
  void Travel(const char* scene) {
    ViewManager::Instance->LoadScene(scene, 0);
    for (int i = 0; i < 600 && rt->scenes().ActiveSceneName() != "Loading"; ++i) rt->Frame(k60);
    for (int i = 0; i < 600 && rt->scenes().ActiveSceneName() != scene; ++i) rt->Frame(k60);
    rt->Frame(k60);
  }

  CharacterViewController& screen() { return *ViewManager::Instance->CharacterViewController(); }
  HomeViewController& home() { return *ViewManager::Instance->HomeViewController(); }
  EnvironmentViewController& panel() { return *home().environmentViewControl; }
  CharacterManager& stand() { return *CharacterManager::Instance(); }
  CoinManager& coins() { return hub().CoinManager(); }
  ScrollviewSnap& snap() {
    return *screen().characterItemScroll->gameObject().GetComponent<ScrollviewSnap>();
  }
  platform::ui::UiSystem::ClickResult Click(const std::string& name) { return ui->TryClick(name); }
  /// Scrolls the character list to the cell of `name`, as a drag would, and clicks it.
  platform::ui::UiSystem::ClickResult ChooseCell(const std::string& name) {
    platform::ui::RectTransform& content = *screen().characterItemScroll->content;
    const auto& cells = content.gameObject().children();
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i]->name() == "characterItem_" + name) content.anchoredPosition = {-snap().Step() * static_cast<float>(i), 0};
    rt->Frame(k60);
    return Click("characterItem_" + name);
  }

  nlohmann::json CharacterState() {
    nlohmann::json state;
    screen().WriteReport(state);
    return state["characterScreen"];
  }
  /// Name to "locked" of every cell, in list order.
  std::vector<std::pair<std::string, bool>> Covers() {
    std::vector<std::pair<std::string, bool>> out;
    const nlohmann::json state = CharacterState();
    for (const auto& cell : state["cells"]) out.emplace_back(cell["name"], cell["locked"]);
    return out;
  }
  nlohmann::json PanelCell(const std::string& theme) {
    nlohmann::json state;
    panel().WriteReport(state);
    for (const auto& cell : state["environmentPanel"]["cells"])
      if (cell["theme"] == theme) return cell;
    ADD_FAILURE() << "no cell for " << theme;
    return {};
  }
};

}  // namespace selectiontest
