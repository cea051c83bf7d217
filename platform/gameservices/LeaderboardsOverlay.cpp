/*
 * Builds a leaderboards screen from a JSON layout and fills it from the game-services service,
 * which holds the open or closed state. CreateLeaderboardsOverlay assembles the object while it is
 * inactive, binds its elements and then activates it, which leads to OnEnable. From there Present
 * runs on each change the service reports while the overlay is enabled, reading the board afresh
 * whenever it is to show. The close button only tells the service, and WriteReport reads back what
 * the row widgets hold.
 */
#include "platform/gameservices/LeaderboardsOverlay.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/gameservices/GameServicesService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// The screen's look, in the interface's layout format; the rows are added in code. The shade is a
// full-screen hit target, so nothing of the game beneath can be pressed while the screen shows.
constexpr const char* kLayout = R"json({
  "palette": {
    "ink": "#1D2140", "inkSoft": "#4E5380", "paper": "#FFFFFF", "row": "#F1F2FA", "own": "#FFD75E",
    "gold": "#FFC83D", "shade": "#070919D9", "shadow": "#00000066", "band": "#2F6FE0", "bandDeep": "#2350B8"
  },
  "root": {
    "name": "leaderboardsView", "anchor": "stretch", "active": false,
    "children": [
      { "name": "leaderboardsShade", "anchor": "stretch", "fullScreen": true, "image": { "color": "$shade" } },
      { "name": "leaderboardsPanel", "anchor": "center", "size": [640, 1040],
        "image": { "color": "$paper", "radius": 44, "shadow": { "offset": [0, -12], "blur": 30, "color": "$shadow" } },
        "children": [
          { "name": "leaderboardsBand", "anchor": "stretchTop", "size": [0, 170],
            "image": { "gradient": ["$band", "$bandDeep"], "radius": 44 },
            "children": [
              { "name": "leaderboardsIcon", "anchor": "left", "pos": [34, 8], "size": [84, 84],
                "image": { "sprite": "trophy", "color": "$gold" } },
              { "name": "leaderboardsHeadTxt", "anchor": "left", "pos": [136, 30], "size": [380, 56],
                "text": { "text": "LEADERBOARDS", "size": 44, "bold": true, "align": "left", "color": "$paper" } },
              { "name": "leaderboardsTitleTxt", "anchor": "left", "pos": [138, -26], "size": [380, 44],
                "text": { "text": "", "size": 32, "align": "left", "color": "$paper" } } ] },
          { "name": "leaderboardsCloseBtn", "anchor": "topRight", "pos": [-26, -40], "size": [88, 88], "button": {},
            "image": { "color": "#FFFFFF33", "radius": 44 },
            "children": [ { "name": "leaderboardsCloseIcon", "anchor": "center", "size": [40, 40],
                            "image": { "sprite": "close", "color": "$paper", "raycast": false } } ] },
          { "name": "leaderboardsRows", "anchor": "stretch", "pos": [0, -85], "size": [-56, -230] },
          { "name": "leaderboardsEmptyTxt", "anchor": "center", "size": [520, 60], "active": false,
            "text": { "text": "No scores yet", "size": 34, "color": "$inkSoft" } }
        ] }
    ]
  }
})json";

// Rows repeat every 88 + 12 = 100 units, so eight of them end 7 * 100 + 88 = 788 below the first
// one's top; a larger kRows or height must still fit the leaderboardsRows area.
constexpr float kRowHeight = 88;
constexpr float kRowGap = 12;

// Rows count from 1, and the names made here must match those CreateLeaderboardsOverlay binds. The
// y offset is negative to go down: row 1 sits at 0, row 3 at -200.
nlohmann::json RowElement(int n) {
  const std::string i = std::to_string(n);
  return {{"name", "leaderboardRow" + i},
          {"anchor", "stretchTop"},
          {"pos", {0, -static_cast<float>(n - 1) * (kRowHeight + kRowGap)}},
          {"size", {0, kRowHeight}},
          {"image", {{"color", "$row"}, {"radius", 22}}},
          {"children",
           {{{"name", "leaderboardRank" + i + "Txt"},
             {"anchor", "left"},
             {"pos", {18, 0}},
             {"size", {80, 60}},
             {"text", {{"text", ""}, {"size", 36}, {"bold", true}, {"color", "$inkSoft"}}}},
            {{"name", "leaderboardName" + i + "Txt"},
             {"anchor", "left"},
             {"pos", {110, 0}},
             {"size", {300, 60}},
             {"text", {{"text", ""}, {"size", 34}, {"align", "left"}, {"color", "$ink"}, {"fit", true}}}},
            {{"name", "leaderboardScore" + i + "Txt"},
             {"anchor", "right"},
             {"pos", {-24, 0}},
             {"size", {150, 60}},
             {"text", {{"text", ""}, {"size", 36}, {"bold", true}, {"align", "right"}, {"color", "$ink"}}}}}}};
}

// The same colours as "row" and "own" in the layout's palette, repeated because Present sets them
// in code; change both together. WriteReport also recognises the player's row by kOwnColor.
const Color kRowColor{0xF1 / 255.0f, 0xF2 / 255.0f, 0xFA / 255.0f, 1};
const Color kOwnColor{1, 0xD7 / 255.0f, 0x5E / 255.0f, 1};

}  // namespace

GameServicesService* LeaderboardsOverlay::Service() const { return runtime().Get<GameServicesService>(); }

void LeaderboardsOverlay::OnEnable() {
  GameServicesService* service = Service();
  if (service == nullptr) return;
  // The listener stays registered after a disable, so it checks that the overlay still exists and
  // is enabled before acting.
  service->SetShowingChangedListener([self = Ref<LeaderboardsOverlay>(this)](bool showing) {
    if (self && self->isActiveAndEnabled()) self->Present(showing);
  });
  // Catches up with a screen the service opened before this listener was set.
  Present(service->IsShowingLeaderboards());
}

void LeaderboardsOverlay::OnDisable() { Present(false); }

void LeaderboardsOverlay::Present(bool showing) {
  if (view) view->SetActive(showing);
  // Hiding needs no data, so the service is not looked up and the row texts stay as they were.
  GameServicesService* service = showing ? Service() : nullptr;
  if (service == nullptr) return;
  const GameServicesDef& def = service->def();
  // One board is all the game has; with several, the first is shown (a real service would offer a
  // list of them first).
  const std::string board = def.leaderboards.empty() ? std::string() : def.leaderboards.front().id;
  if (titleText) titleText->SetText(def.leaderboards.empty() ? std::string() : def.leaderboards.front().title);
  std::vector<LeaderboardRow> shown = service->leaderboards().Top(board, kRows);
  // When a full list lacks the local player, the last row gives way to theirs: a player ranked
  // 23rd appears under ranks 1 to 7. If RowOf finds nothing, the eighth row stays. A shorter list
  // is left as it is.
  bool ownShown = false;
  for (const auto& row : shown) ownShown = ownShown || row.player == def.localPlayer;
  if (!ownShown && shown.size() == kRows)
    if (auto own = service->leaderboards().RowOf(board, def.localPlayer)) shown.back() = *own;
  if (emptyText) emptyText->gameObject().SetActive(shown.empty());
  // Walks all row widgets, not just the filled ones, to switch off those left from a longer list:
  // with three scores, rows 4 to 8 go inactive.
  for (int i = 0; i < kRows; ++i) {
    Row& row = rows[i];
    const bool used = i < static_cast<int>(shown.size());
    if (row.object) row.object->SetActive(used);
    if (!used) continue;
    const LeaderboardRow& r = shown[static_cast<size_t>(i)];
    const bool own = r.player == def.localPlayer;
    if (row.back) row.back->color = own ? kOwnColor : kRowColor;
    if (row.rank) row.rank->SetText(std::to_string(r.rank));
    if (row.name) row.name->SetText(r.player);
    if (row.score) row.score->SetText(std::to_string(r.score));
  }
}

void LeaderboardsOverlay::WriteReport(nlohmann::json& state) const {
  GameServicesService* service = Service();
  // Without a service the report gets no "gameServices" entry at all.
  if (service == nullptr) return;
  nlohmann::json& out = state["gameServices"];
  out["signedIn"] = service->IsSignedIn();
  out["leaderboardsOpen"] = service->IsShowingLeaderboards();
  nlohmann::json submissions = nlohmann::json::array();
  for (const auto& s : service->Submissions())
    submissions.push_back({{"board", s.board}, {"score", s.score}, {"kept", s.kept}});
  out["submissions"] = submissions;
  // Null tells "nothing submitted" apart from a score of 0.
  out["lastSubmittedScore"] = service->Submissions().empty() ? nlohmann::json() : nlohmann::json(service->Submissions().back().score);
  nlohmann::json list = nlohmann::json::array();
  for (const Row& row : rows) {
    // Rows keep their own active flag when Present(false) switches off the view above them, so it
    // is the hierarchy check that leaves the list empty on a closed screen.
    if (!row.object || !row.object->activeInHierarchy()) continue;
    list.push_back({{"rank", row.rank ? row.rank->text : ""},
                    {"player", row.name ? row.name->text : ""},
                    {"score", row.score ? row.score->text : ""},
                    {"own", row.back && row.back->color == kOwnColor}});
  }
  out["rows"] = list;
}

Result<GameObject*> CreateLeaderboardsOverlay(Scene& scene) {
  GameObject& root = scene.CreateObject("LeaderboardsOverlay");
  // Kept inactive so that OnEnable waits until the widgets are bound; Present skips unbound ones,
  // and an already open screen would stay hidden.
  root.SetActive(false);
  root.AddComponent<ui::Canvas>().sortingOrder = LeaderboardsOverlay::kSortingOrder;
  auto& overlay = root.AddComponent<LeaderboardsOverlay>();
  nlohmann::json json = nlohmann::json::parse(kLayout);
  // Index 1 is leaderboardsPanel, after the shade, so the order of the root's children matters
  // here.
  nlohmann::json& panel = json["root"]["children"][1]["children"];
  // The rows must be in the JSON before LoadLayout builds it. leaderboardsRows has no children
  // key, and pushing onto the null value that the lookup creates turns it into an array.
  for (auto& child : panel)
    if (child["name"] == "leaderboardsRows")
      for (int n = 1; n <= LeaderboardsOverlay::kRows; ++n) child["children"].push_back(RowElement(n));
  auto layout = ui::LoadLayout(json, "leaderboards overlay", root);
  if (!layout) {
    scene.runtime().Destroy(root);
    return layout.error();
  }
  ui::BindingErrors errors;
  errors += layout->Bind(overlay.view, "view", "leaderboardsView");
  errors += layout->Bind(overlay.titleText, "titleText", "leaderboardsTitleTxt");
  errors += layout->Bind(overlay.emptyText, "emptyText", "leaderboardsEmptyTxt");
  for (int n = 1; n <= LeaderboardsOverlay::kRows; ++n) {
    const std::string i = std::to_string(n);
    LeaderboardsOverlay::Row& row = overlay.rows[n - 1];
    errors += layout->Bind(row.object, "rows", "leaderboardRow" + i);
    errors += layout->Bind(row.back, "rows", "leaderboardRow" + i);
    errors += layout->Bind(row.rank, "rows", "leaderboardRank" + i + "Txt");
    errors += layout->Bind(row.name, "rows", "leaderboardName" + i + "Txt");
    errors += layout->Bind(row.score, "rows", "leaderboardScore" + i + "Txt");
  }
  // Captures the runtime, not the overlay, and only asks the service to close; the view is hidden
  // when the listener reports the change.
  errors += layout->OnClick("leaderboardsCloseBtn", "Close", [&runtime = scene.runtime()] {
    if (auto* service = runtime.Get<GameServicesService>()) service->CloseLeaderboards();
  });
  if (!errors.status()) {
    scene.runtime().Destroy(root);
    return errors.status().error();
  }
  root.SetActive(true);
  return &root;
}

}  // namespace platform
