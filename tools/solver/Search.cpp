/*
 * Finds launches that clear a domino pack or a whole level by playing candidates through
 * GameDriver, each in a freshly loaded scene. SolvePack goes from cheap to costly: known launches,
 * the grid, finer steps around near misses, then sequences of two and three. It stops once
 * something clears, except that a fan whose share is wanted is played to its end. SolveLevel
 * instead extends one sequence greedily and replays it from the start for every candidate, so it
 * relies on equal seeds giving equal runs.
 */
#include "tools/solver/Search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gameplay/DominoTileController.h"
#include "gameplay/ItemController.h"
#include "platform/core/GameObject.h"

namespace solver {

// 29 angles by 6 distances make 174 launches, against 73 by 13, or 949, for the default grid.
SearchSettings SearchSettings::Coarse() {
  SearchSettings s;
  s.angleFrom = -70;
  s.angleTo = 70;
  s.angleStep = 5;
  s.distances = {0.8f, 1.1f, 1.4f, 1.7f, 2.0f, 2.3f};
  return s;
}

namespace {

struct Tried {
  Launch launch;
  Outcome outcome;
};

std::vector<float> Angles(const SearchSettings& s) {
  std::vector<float> out;
  // The added half rounds to the nearest whole number of steps, so a quotient of 27.999 still
  // gives 28 and the last angle is kept. From -70 to 70 by 5 that is 29 angles, both ends
  // included.
  const int n = static_cast<int>(std::floor((s.angleTo - s.angleFrom) / s.angleStep + 0.5f));
  for (int i = 0; i <= n; ++i) out.push_back(s.angleFrom + s.angleStep * static_cast<float>(i));
  return out;
}

// The grid from the middle out, so that a proof that stops at its first clear finds it early.
std::vector<Launch> Fan(const SearchSettings& s) {
  std::vector<Launch> out;
  for (float a : Angles(s))
    for (float d : s.distances) out.push_back({a, d});
  if (s.stopAtFirstClear)
    std::stable_sort(out.begin(), out.end(), [](const Launch& x, const Launch& y) {
      // One unit of distance weighs as much as 20 degrees: {5, 1.4} scores 5 and goes before {0,
      // 1.7}, which scores about 6.
      return std::abs(x.angle) + 20 * std::abs(x.distance - 1.4f) < std::abs(y.angle) + 20 * std::abs(y.distance - 1.4f);
    });
  return out;
}

template <class T>
int CountIn(platform::GameObject* pack) {
  std::vector<T*> v;
  pack->GetComponentsInChildren(v, true);
  return static_cast<int>(v.size());
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// trials and clears count the fan alone, while launchesPlayed counts every scene, so a pack
// cleared by a known or refined launch can still have a share of 0.
PackResult SolvePack(GameDriver& game, platform::GameObject* pack, float force, const SearchSettings& settings) {
  const double start = Now();
  PackResult r;
  r.tiles = CountIn<Tarquel::DominoTileController>(pack);
  r.bestStanding = r.tiles;
  auto play = [&](const std::vector<Launch>& launches) {
    ++r.launchesPlayed;
    return game.PlayPack(pack, force, launches);
  };
  auto finish = [&]() {
    r.seconds = static_cast<float>(Now() - start);
    return r;
  };
  // cleared is cumulative: a clear within 2 sets entries 1 and 2, so cleared[2] alone tells
  // whether three launches are enough. A later call replaces the witness.
  auto won = [&](std::initializer_list<Launch> seq, int within) {
    for (int i = within - 1; i < 3; ++i) r.cleared[i] = true;
    r.witnessLength = 0;
    for (const Launch& l : seq) r.witness[r.witnessLength++] = l;
  };

  // With stopAtFirstClear a known launch that clears ends the search here with trials still 0.
  // Otherwise the fan runs for its share, and this launch stays the witness if the fan finds no
  // clear.
  for (const Launch& l : settings.tryFirst) {
    if (play({l}).completed) {
      won({l}, 1);
      if (settings.stopAtFirstClear) return finish();
      break;
    }
  }

  // One launch over the whole fan; the share is the fan's.
  std::vector<Tried> tried;
  std::vector<Launch> clearing;
  for (const Launch& l : Fan(settings)) {
    const Outcome o = play({l});
    if (std::getenv("SOLVER_TRACE_FAN"))
      std::fprintf(stderr, "fan %.1f %.2f -> %d standing %d\n", l.angle, l.distance, o.completed, o.standing);
    ++r.trials;
    tried.push_back({l, o});
    if (o.completed) {
      ++r.clears;
      clearing.push_back(l);
      r.coins = std::max(r.coins, o.coins);
      r.bestStanding = 0;
      if (settings.stopAtFirstClear) {
        won({l}, 1);
        return finish();
      }
    } else if (r.clears == 0 && o.standing < r.bestStanding) {
      // Reached only before the first clear, so a later failure cannot overwrite the 0 that a
      // clear sets.
      r.bestStanding = o.standing;
      r.coins = o.coins;
    }
  }
  if (!clearing.empty()) {
    // The witness is the clear with the most clearing neighbours: a launch a hand can repeat.
    const float da = settings.angleStep * 1.01f;
    // One grid step in angle, with 1% slack for rounding, and in distance one coarse step (0.3) or
    // two default ones (0.15 each).
    auto near = [&](const Launch& a, const Launch& b) {
      return std::abs(a.angle - b.angle) <= da && std::abs(a.distance - b.distance) <= 0.31f;
    };
    size_t best = 0;
    int bestCount = -1;
    for (size_t i = 0; i < clearing.size(); ++i) {
      int n = 0;
      for (const Launch& c : clearing) n += near(clearing[i], c) ? 1 : 0;
      if (n > bestCount) bestCount = n, best = i;
    }
    won({clearing[best]}, 1);
    return finish();
  }

  // Refine around the launches that left the fewest tiles standing.
  std::stable_sort(tried.begin(), tried.end(),
                   [](const Tried& a, const Tried& b) { return a.outcome.standing < b.outcome.standing; });
  // At most 6 x 24 = 144 extra plays. With a 5 degree step the angle shifts by up to 2.5 degrees
  // and the distance by up to 0.08, which falls between grid points.
  const size_t seeds = std::min<size_t>(6, tried.size());
  for (size_t i = 0; i < seeds && !r.cleared[0]; ++i) {
    for (int da = -2; da <= 2 && !r.cleared[0]; ++da)
      for (int dd = -2; dd <= 2 && !r.cleared[0]; ++dd) {
        if (da == 0 && dd == 0) continue;
        const Launch l{tried[i].launch.angle + settings.angleStep * 0.25f * static_cast<float>(da),
                       tried[i].launch.distance + 0.04f * static_cast<float>(dd)};
        const Outcome o = play({l});
        if (o.completed) {
          won({l}, 1);
          r.coins = o.coins;
          r.bestStanding = 0;
        } else if (o.standing < r.bestStanding) {
          r.bestStanding = o.standing;
          r.coins = o.coins;
        }
      }
  }
  if (r.cleared[0]) return finish();

  // A second launch after the best failed first ones, as the revive lets the player.
  const std::vector<Launch> second = Fan(SearchSettings::Coarse());
  std::vector<std::pair<Launch, Launch>> failedPairs;
  for (size_t i = 0; i < std::min<size_t>(3, tried.size()); ++i) {
    for (const Launch& l : second) {
      const Outcome o = play({tried[i].launch, l});
      if (o.completed) {
        won({tried[i].launch, l}, 2);
        return finish();
      }
      if (failedPairs.size() < 2) failedPairs.push_back({tried[i].launch, l});
    }
  }
  // A third launch, where the session lets one be made.
  for (const auto& [a, b] : failedPairs) {
    for (const Launch& l : second) {
      const Outcome o = play({a, b, l});
      // Only this pair is given up: its first two launches replay the same way whatever the third
      // is.
      if (o.launchesUsed < 3) break;  // the run ended before a third launch could be made
      r.thirdPossible = true;
      if (o.completed) {
        won({a, b, l}, 3);
        return finish();
      }
    }
  }
  return finish();
}

LevelResult SolveLevel(GameDriver& game, int levelNumber, uint64_t seed, const SearchSettings& settings) {
  const double start = Now();
  LevelResult r;
  std::vector<Launch> prefix;
  const std::vector<Launch> fan = Fan(settings);
  for (;;) {
    const Outcome now = game.PlayLevel(levelNumber, seed, prefix);
    ++r.launchesPlayed;
    r.force = now.force;
    r.packsCleared = now.packsCleared;
    // Asked for once, since a level past the authored ones is generated on each call.
    if (r.packs == 0) r.packs = static_cast<int>(game.LevelFor(levelNumber).listDominoPackTemplate.size());
    if (now.completed) {
      r.completed = true;
      break;
    }
    bool advanced = false;
    std::vector<Launch> candidates = settings.tryFirst;
    candidates.insert(candidates.end(), fan.begin(), fan.end());
    for (const Launch& l : candidates) {
      std::vector<Launch> seq = prefix;
      seq.push_back(l);
      const Outcome o = game.PlayLevel(levelNumber, seed, seq);
      ++r.launchesPlayed;
      // The first launch that clears a further pack is kept without comparing the rest, and it is
      // never taken back. If no candidate gets further, the level counts as not completed.
      if (o.completed || o.packsCleared > now.packsCleared) {
        prefix = seq;
        advanced = true;
        break;
      }
    }
    if (!advanced) break;
  }
  r.launches = static_cast<int>(prefix.size());
  r.seconds = static_cast<float>(Now() - start);
  return r;
}

}  // namespace solver
