// The level's reserve: what its play makes is made ready when it starts, sized from the level itself,
// so that frames of play take nothing from the heap. One pack is in play at a time, so each need is
// the largest pack's, not the sum over the packs.
#include <algorithm>

#include "gameplay/DominoPackController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/core/Task.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderWorld.h"
#include "services/ServicesManager.h"

namespace Tarquel {

void IngameManager::ReserveForPlay() {
  platform::TaskFrameNeeds tasks;
  const DominoPackController* busiest = nullptr;
  int mostObjects = 0, mostCoins = 0;
  for (const auto& pack : listDominoPackControl) {
    if (!pack) continue;
    const PackContents contents = pack->Contents();
    pack->ReserveForPlay(contents);
    const int objects = contents.tiles + contents.obstacles + contents.items;
    if (busiest == nullptr || objects > mostObjects) {
      busiest = pack.get();
      mostObjects = objects;
    }
    mostCoins = std::max(mostCoins, contents.items);
  }
  if (busiest != nullptr) busiest->AddTaskNeeds(tasks);
  // A cleared pack puffs smoke at every object it holds at once; the piece puffs once more when it
  // is put back and once when it is stopped. Every coin of a pack may sparkle within two seconds.
  if (EffectManager* effects = EffectManager::Instance()) effects->ReserveForLevel(mostObjects + 2, mostCoins, tasks);
  int markers = 0;
  if (PlayerController* piece = PlayerController::Instance()) markers = piece->ReserveForLevel(tasks);
  // The copies join the render lists when they are taken; a pack's renderers were listed when it
  // was copied, and only one pack is shown at a time.
  const auto n = [](int count) { return static_cast<size_t>(std::max(count, 0)); };
  platform::RenderWorld::Of(runtime()).ReserveMore(n(markers + mostObjects), n(mostObjects + 2 + mostCoins));
  // The session's own: the next pack's wait, the fall checks (a new one may start as the last ends)
  // and the level's end.
  tasks.AddLike(1, [this] { return CRCreateNextDominoPack(); });
  tasks.AddLike(2, [this] { return CRCheckingDominoFallCount(); });
  tasks.AddLike(1, [this] { return CRWaitAndCallCompleteLevel(); });
  tasks.AddLike(2, [this] { return CRStopBGMusic(0); });
  if (ServicesManager* hub = ServicesManager::Instance()) hub->ShareManager().AddTaskNeeds(tasks);
  tasks.Reserve();
  // Every tile of a pack changes mode when it falls, and coins and obstacles sit in the world too.
  scene().Extension<platform::PhysicsScene>().world().ReserveForPlay(mostObjects);
}

}  // namespace Tarquel
