// dominoes_solver: plays packs and levels with the real game code and physics, headless, from a fan
// of launches on every core, and reports what clears them. It measures the difficulty curve of the
// levels, proves the variations that endless levels are made from, and checks the content in CI.
//
//   dominoes_solver [options] packs [NAME...]     every pack at the force ends of the levels using it
//   dominoes_solver [options] levels FROM TO      the difficulty table of levels FROM..TO
//   dominoes_solver [options] variants OUT.json   proves seeded variations of every pack, writes the table
//   dominoes_solver [options] ci [FROM TO]        every authored pack and generated levels FROM..TO (41..60)
// Options: --content DIR, --jobs N (all cores), --seed S (1), --coarse (the CI fan), --csv FILE, --plot FILE.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameScenes.h"
#include "app/Host.h"
#include "gameplay/ContentChecks.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/EndlessLevels.h"
#include "gameplay/PackVariant.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "tools/solver/Search.h"
#include "tools/solver/WorkerPool.h"

namespace {

using solver::GameDriver;
using solver::PackResult;
using solver::SearchSettings;

// The first word that is not an option becomes the mode and the rest its args. csv and plot are
// read by the levels mode, coarse by packs and levels; variants and ci use the coarse fan whatever
// it says. hardware_concurrency may return 0, which RunInWorkers raises to one worker.
struct Options {
  std::string content = app::DefaultContentDir();
  int jobs = static_cast<int>(std::thread::hardware_concurrency());
  uint64_t seed = 1;
  bool coarse = false;
  std::string csv, plot;
  std::string mode;
  std::vector<std::string> args;
};

// One pack (an authored template or a variation of one) at one force.
struct PackJob {
  // Names the pack by definition instead of by pointer, so a worker looks it up or builds it in
  // its own runtime. def.Name() also serves as the key for finding duplicates and witnesses.
  Tarquel::PackVariantDef def;
  float force;
};

// Has to be loaded before the workers fork, because the job lambdas use it in the children, where
// it is the inherited copy. Changes a worker makes to it never reach the parent; only the result
// records do.
std::unique_ptr<GameDriver> game;

// A worker is a fork of the loaded process: it plays on its own copy of the parent's game (one
// audio device and one set of singletons per process).
void InitWorker(const Options&) {}

// A failed load still returns a driver, but one whose runtime is unset, so error() has to be read
// before packs are asked for or played.
GameDriver& LoadGame(const Options& o) {
  game = std::make_unique<GameDriver>(o.content);
  return *game;
}

// Seconds on a clock that never jumps back. Its zero point is arbitrary, so only differences mean
// anything.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// results[i] belongs to jobs[i], whichever worker played it. A job lost with its worker comes back
// as a default PackResult, with no clears and every cleared flag false, so the callers report it
// as a failure and not as a pass.
std::vector<PackResult> SolvePacks(const Options& o, const std::vector<PackJob>& jobs, const SearchSettings& settings,
                                   const std::map<std::string, std::vector<solver::Launch>>* witnesses = nullptr) {
  return solver::RunInWorkers<PackResult>(
      static_cast<int>(jobs.size()), o.jobs, [&] { InitWorker(o); },
      [&](int i) {
        const PackJob& job = jobs[static_cast<size_t>(i)];
        platform::GameObject* pack = game->MakeVariant(job.def);
        // The default result has cleared[2] false, so an unknown template counts as a failed run
        // in the callers' totals.
        if (pack == nullptr) {
          std::fprintf(stderr, "no template %s\n", job.def.Name().c_str());
          return PackResult{};
        }
        SearchSettings s = settings;
        if (witnesses)
          if (auto it = witnesses->find(job.def.Name()); it != witnesses->end()) s.tryFirst = it->second;
        return solver::SolvePack(*game, pack, job.force, s);
      });
}

const char* Mark(bool b) { return b ? "yes" : "no"; }

// Prints only the first launch of the witness, followed by the sequence length: x2 means that a
// second launch is needed and not shown, x0 that nothing cleared the pack. The column widths have
// to be kept in step with PrintPackHeader.
void PrintPackRow(const PackJob& job, const PackResult& r) {
  std::printf("%-22s %6.1f %5d/%-5d %6.1f%% %4s %4s %4s %5d/%-3d %5d  (%5.1f, %4.2f)x%d %7.2fs %6d\n", job.def.Name().c_str(),
              job.force, r.clears, r.trials, 100 * r.Share(), Mark(r.cleared[0]), Mark(r.cleared[1]), Mark(r.cleared[2]),
              r.bestStanding, r.tiles, r.coins, r.witness[0].angle, r.witness[0].distance, r.witnessLength, r.seconds,
              r.launchesPlayed);
}

void PrintPackHeader() {
  std::printf("%-22s %6s %11s %7s %4s %4s %4s %9s %5s  %-18s %8s %6s\n", "pack", "force", "clears", "share", "1", "2", "3",
              "standing", "coins", "witness", "time", "plays");
}

// The forces a pack meets: both ends of every level that uses it (80 and 110 when none does).
std::vector<PackJob> AuthoredPackJobs(const std::vector<Tarquel::LevelConfig>& levels,
                                      const std::vector<platform::GameObject*>& packs, const std::set<std::string>& only,
                                      bool extremesOnly = false) {
  std::vector<PackJob> jobs;
  for (platform::GameObject* pack : packs) {
    // An empty set selects every pack. A name that matches no pack adds no job.
    if (!only.empty() && !only.count(pack->name())) continue;
    // A set both sorts the forces and drops repeats. Levels of 80 to 100 and 90 to 120 that share
    // a pack give 80, 90, 100 and 120; with extremesOnly just 80 and 120 remain.
    std::set<float> forces;
    for (const auto& l : levels)
      for (const auto& t : l.listDominoPackTemplate)
        if (t.get() == pack) forces.insert({l.minDominoFallingForce, l.maxDominoFallingForce});
    if (forces.empty()) forces = {80, 110};
    // The quick check takes the weakest and strongest force the pack meets in any level.
    if (extremesOnly && forces.size() > 2) forces = {*forces.begin(), *forces.rbegin()};
    for (float f : forces) jobs.push_back({{pack->name()}, f});
  }
  return jobs;
}

// Returns 2 when the content does not load, 1 when some run is not cleared within three launches,
// and 0 otherwise. The other modes use 2 in the same way, for bad arguments too.
int RunPacks(const Options& o) {
  GameDriver& local = LoadGame(o);
  if (!local.error().empty()) return std::fprintf(stderr, "%s\n", local.error().c_str()), 2;
  const std::set<std::string> only(o.args.begin(), o.args.end());
  const std::vector<PackJob> jobs = AuthoredPackJobs(local.levels(), local.packTemplates(), only);
  const SearchSettings settings = o.coarse ? SearchSettings::Coarse() : SearchSettings{};
  const double start = Now();
  const std::vector<PackResult> results = SolvePacks(o, jobs, settings);
  PrintPackHeader();
  int errors = 0;
  double cpu = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    PrintPackRow(jobs[i], results[i]);
    // Sums the time spent inside all workers, so with several of them it can exceed the wall time
    // printed beside it.
    cpu += results[i].seconds;
    // Entry 2 is also set by a clear with one or two launches, so this one test covers all three
    // cases.
    if (!results[i].cleared[2]) ++errors;
  }
  std::printf("%zu pack-force runs: %.1f s wall on %d workers, %.1f s of solver time (%.2f s per run)\n", jobs.size(),
              Now() - start, o.jobs, cpu, cpu / std::max<size_t>(1, jobs.size()));
  if (errors) std::fprintf(stderr, "error: %d pack-force runs not cleared within three launches\n", errors);
  return errors ? 1 : 0;
}

// ---- the difficulty curve -----------------------------------------------------------------------

struct LevelRow {
  int level;
  float minForce, maxForce;
  std::vector<std::string> packs;
  std::string hardest;
  // Min and Max name the end of the force range, not the smaller and larger share: shareMin is the
  // share at the weakest force, and shareMax that of the same pack at the strongest.
  float shareMin = 1, shareMax = 1;  // of the hardest pack
  // Starts true because RunLevels combines every pack and both forces with a logical and; a single
  // failure turns an entry false for the whole level.
  bool within[3] = {true, true, true};
  int standing = 0;
};

// Leaves its inputs beside the picture: for curve.png they are curve.png.dat and curve.png.gp.
// Each stream sits in its own block so that it is flushed and closed before gnuplot opens the
// file.
void WritePlot(const std::string& png, const std::vector<LevelRow>& rows, int lastAuthored) {
  const std::string data = png + ".dat";
  {
    std::ofstream d(data);
    for (const LevelRow& r : rows) d << r.level << " " << 100 * r.shareMin << " " << 100 * r.shareMax << "\n";
  }
  const std::string script = png + ".gp";
  {
    std::ofstream g(script);
    // The axis is logarithmic and cannot show a share of 0, so the plot command lifts values below
    // 0.3 to the bottom edge of the range. The dividing line falls half a level past the last
    // authored one, at 40.5 if that is level 40.
    g << "set terminal pngcairo size 1200,640 font 'DejaVu Sans,11'\n"
      << "set output '" << png << "'\n"
      << "set title \"Difficulty curve: share of one-launch clears of each level's hardest pack\"\n"
      << "set xlabel 'level'\nset ylabel 'launches of the fan that clear it (%)'\n"
      << "set logscale y\nset yrange [0.3:100]\nset grid\nset key top right\n"
      << "set arrow from " << lastAuthored + 0.5 << ",0.3 to " << lastAuthored + 0.5 << ",100 nohead dt 2 lc 'gray'\n"
      << "set label 'generated' at " << lastAuthored + 1 << ",80\n"
      << "plot '" << data << "' using 1:($2<0.3?0.3:$2) with linespoints pt 7 lw 2 title 'at the weakest force', '" << data
      << "' using 1:($3<0.3?0.3:$3) with points pt 6 title 'at the strongest force'\n";
  }
  const std::string command = "gnuplot '" + script + "'";
  // A missing or failing gnuplot only prints a message. The exit code of the mode does not change,
  // and the data can be plotted later.
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "gnuplot failed; the data is in %s\n", data.c_str());
}

// Works in three passes: collect the distinct pack and force jobs of all levels, solve them in the
// workers, then fold the results back into one row per level.
int RunLevels(const Options& o) {
  if (o.args.size() != 2) return std::fprintf(stderr, "levels FROM TO\n"), 2;
  const int from = std::atoi(o.args[0].c_str()), to = std::atoi(o.args[1].c_str());
  GameDriver& local = LoadGame(o);
  if (!local.error().empty()) return std::fprintf(stderr, "%s\n", local.error().c_str()), 2;
  int lastAuthored = 0;
  for (const auto& l : local.levels()) lastAuthored = std::max(lastAuthored, l.levelNumber);

  // Each level's packs at both ends of its force range; a pack met twice at a force is solved once.
  std::vector<LevelRow> rows;
  std::vector<PackJob> jobs;
  // Maps a variant name and a force to a position in jobs, which is also its position in results.
  std::map<std::pair<std::string, float>, size_t> index;
  auto job = [&](const Tarquel::PackVariantDef& def, float force) {
    auto key = std::make_pair(def.Name(), force);
    if (!index.count(key)) {
      // The size is taken before the push, so it is the index the new job will get.
      index[key] = jobs.size();
      jobs.push_back({def, force});
    }
  };
  // Runs parallel to rows: defs[i] holds the packs of rows[i] in playing order, repeats included.
  std::vector<std::vector<Tarquel::PackVariantDef>> defs;
  for (int n = from; n <= to; ++n) {
    const Tarquel::LevelConfig level = local.LevelFor(n);
    LevelRow row{n, level.minDominoFallingForce, level.maxDominoFallingForce, {}, {}};
    std::vector<Tarquel::PackVariantDef> d;
    for (const auto& t : level.listDominoPackTemplate) {
      const std::string name = t->name();
      Tarquel::PackVariantDef def;
      // A generated pack carries its settings in its name. From P~m1s110r-5 the template is P,
      // mirrored, with spacing 110 and rotation -5. Without a tilde, substr takes the whole name
      // and the definition keeps its defaults.
      const size_t tilde = name.find('~');
      def.templateName = name.substr(0, tilde);
      int mirror = 0;
      if (tilde != std::string::npos) std::sscanf(name.c_str() + tilde, "~m%ds%dr%d", &mirror, &def.spacing, &def.rotation);
      // sscanf needs an int to write to, so the flag is read into one and converted here.
      def.mirror = mirror != 0;
      d.push_back(def);
      row.packs.push_back(name);
      // When both ends of the range are equal, the second call finds the key and adds nothing.
      job(def, level.minDominoFallingForce);
      job(def, level.maxDominoFallingForce);
    }
    defs.push_back(d);
    rows.push_back(row);
  }
  const double start = Now();
  const std::vector<PackResult> results = SolvePacks(o, jobs, o.coarse ? SearchSettings::Coarse() : SearchSettings{});
  const double wall = Now() - start;
  double cpu = 0;
  for (const PackResult& r : results) cpu += r.seconds;

  std::printf("%-5s %-13s %-5s %-24s %9s %9s %4s %4s %4s  %s\n", "level", "force", "packs", "hardest pack", "share@min",
              "share@max", "1", "2", "3", "packs");
  for (size_t i = 0; i < rows.size(); ++i) {
    LevelRow& row = rows[i];
    for (const auto& def : defs[i]) {
      // The key is sure to exist, because the loop above registered the same name with the same
      // force values. Were the two to drift apart, operator[] would insert 0 and silently read the
      // first job's result.
      const PackResult& lo = results[index[{def.Name(), row.minForce}]];
      const PackResult& hi = results[index[{def.Name(), row.maxForce}]];
      // The first pack is taken whatever its share, and then a lower share at the weakest force
      // wins. With 12% and 5% the second pack is the hardest, and its own share at the strongest
      // force goes into shareMax even if another pack is lower there.
      if (row.hardest.empty() || lo.Share() < row.shareMin) {
        row.hardest = def.Name();
        row.shareMin = lo.Share();
        row.shareMax = hi.Share();
      }
      for (int k = 0; k < 3; ++k) row.within[k] = row.within[k] && lo.cleared[k] && hi.cleared[k];
    }
    std::string names;
    for (const auto& p : row.packs) names += (names.empty() ? "" : " ") + p;
    std::printf("%-5d %5.1f-%-7.1f %-5zu %-24s %8.1f%% %8.1f%% %4s %4s %4s  %s\n", row.level, row.minForce, row.maxForce,
                row.packs.size(), row.hardest.c_str(), 100 * row.shareMin, 100 * row.shareMax, Mark(row.within[0]),
                Mark(row.within[1]), Mark(row.within[2]), names.c_str());
  }
  std::printf("%zu pack-force runs: %.1f s wall on %d workers, %.1f s of solver time (%.2f s per run)\n", jobs.size(), wall,
              o.jobs, cpu, cpu / std::max<size_t>(1, jobs.size()));
  if (!o.csv.empty()) {
    // Shares are written as fractions from 0 to 1, unlike the percentages in the printed table,
    // and the three flags as 0 or 1.
    std::ofstream c(o.csv);
    c << "level,minForce,maxForce,packs,hardest,shareAtMinForce,shareAtMaxForce,within1,within2,within3\n";
    for (const LevelRow& r : rows)
      c << r.level << "," << r.minForce << "," << r.maxForce << "," << r.packs.size() << "," << r.hardest << ","
        << r.shareMin << "," << r.shareMax << "," << r.within[0] << "," << r.within[1] << "," << r.within[2] << "\n";
  }
  if (!o.plot.empty()) WritePlot(o.plot, rows, lastAuthored);
  int errors = 0;
  // Counts levels, not packs: a level with two failing packs adds one error.
  for (const LevelRow& r : rows) errors += r.within[2] ? 0 : 1;
  if (errors) std::fprintf(stderr, "error: %d levels hold a pack not cleared within three launches\n", errors);
  return errors ? 1 : 0;
}

// ---- the proof of the endless levels' variations --------------------------------------------------

// Inside the field with room to spare, and no piece interpenetrating another.
bool SoundLayout(platform::GameObject& pack) {
  // The limits apply to tile positions relative to their parent and include the ends: x of 5.6
  // passes and 5.7 rejects the whole pack. Other pieces are checked for overlap but not against
  // the field.
  if (!Tarquel::FindPackOverlaps(pack).empty()) return false;
  std::vector<Tarquel::DominoTileController*> tiles;
  pack.GetComponentsInChildren(tiles, true);
  for (auto* t : tiles) {
    const platform::Vector3 p = t->transform().localPosition();
    if (std::abs(p.x) > 5.6f || p.z < 2.5f || p.z > 20.0f) return false;
  }
  return true;
}

// Writes the table that RunCi later reads for its witnesses. A candidate has to pass SoundLayout
// first, which needs no play, and only then is it solved at two forces.
int RunVariants(const Options& o) {
  if (o.args.size() != 1) return std::fprintf(stderr, "variants OUT.json\n"), 2;
  GameDriver& local = LoadGame(o);
  if (!local.error().empty()) return std::fprintf(stderr, "%s\n", local.error().c_str()), 2;
  // Seeded candidates: each pack as authored and mirrored, and a few spread and turned copies.
  platform::Random random(o.seed);
  std::vector<Tarquel::PackVariantDef> candidates;
  for (platform::GameObject* pack : local.packTemplates()) {
    std::set<std::string> seen;
    // k = 0 is the pack as authored and k = 1 its mirror image; 2 to 5 alternate between plain and
    // mirrored, with drawn spacing and rotation in steps of 5.
    for (int k = 0; k < 6; ++k) {
      Tarquel::PackVariantDef d{pack->name()};
      d.mirror = k % 2 == 1;
      if (k >= 2) {
        d.spacing = 100 + 5 * random.Range(0, 5);
        d.rotation = 5 * random.Range(-2, 3);
      }
      // Draws can repeat, and a repeat is dropped by name. It comes after the draws, so a dropped
      // candidate does not shift the random sequence for the packs that follow.
      if (!seen.insert(d.Name()).second) continue;
      // Built in the parent before the fork, so the workers inherit the template.
      platform::GameObject* made = local.MakeVariant(d);
      if (made != nullptr && SoundLayout(*made)) candidates.push_back(d);
    }
  }
  // The range runs from the first minimum force to the capped minimum plus the spread, and it is
  // stored with the table as forceRange.
  const float lo = Tarquel::EndlessSchedule::kFirstMinForce;
  const float hi = Tarquel::EndlessSchedule::kMinForceCap + Tarquel::EndlessSchedule::kForceSpread;
  std::vector<PackJob> jobs;
  // Each candidate adds exactly two jobs, weakest force first. The loop over results depends on
  // this: candidate i owns entries 2i and 2i + 1.
  for (const auto& d : candidates) {
    jobs.push_back({d, lo});
    jobs.push_back({d, hi});
  }
  const double start = Now();
  const std::vector<PackResult> results = SolvePacks(o, jobs, SearchSettings::Coarse());
  PrintPackHeader();
  nlohmann::json variants = nlohmann::json::array();
  int proven = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const PackResult& a = results[2 * i];
    const PackResult& b = results[2 * i + 1];
    PrintPackRow(jobs[2 * i], a);
    PrintPackRow(jobs[2 * i + 1], b);
    // Only variations that one launch clears at both ends go into endless levels.
    if (!(a.cleared[0] && b.cleared[0]) || a.clears == 0) continue;
    // Requiring clears above 0 at the weakest force drops a pack that only a refined launch
    // cleared there, so the stored clearShare is never 0: even one clear in 174 rounds to 0.006.
    ++proven;
    nlohmann::json v = {{"template", candidates[i].templateName}, {"mirror", candidates[i].mirror},
                        {"spacing", candidates[i].spacing},       {"rotation", candidates[i].rotation},
                        {"clearShare", std::round(a.Share() * 1000) / 1000}};
    // One angle and distance pair per force, weakest first. One launch is enough here because both
    // results have cleared[0] set. The inner lists start with numbers, so the library builds
    // nested arrays and not an object.
    v["witness"] = {{a.witness[0].angle, a.witness[0].distance}, {b.witness[0].angle, b.witness[0].distance}};
    variants.push_back(v);
  }
  nlohmann::json out = {{"forceRange", {lo, hi}}, {"seed", o.seed}, {"variants", variants}};
  std::ofstream(o.args[0]) << out.dump(1) << "\n";
  std::printf("%d of %zu candidate variations proven (%.1f s wall on %d workers); written to %s\n", proven,
              candidates.size(), Now() - start, o.jobs, o.args[0].c_str());
  return 0;
}

// ---- the check of CI ----------------------------------------------------------------------------

int RunCi(const Options& o) {
  // The range is used only when exactly two arguments are given; otherwise it is 41 to 60.
  const int from = o.args.size() == 2 ? std::atoi(o.args[0].c_str()) : 41;
  const int to = o.args.size() == 2 ? std::atoi(o.args[1].c_str()) : 60;
  GameDriver& local = LoadGame(o);
  if (!local.error().empty()) return std::fprintf(stderr, "%s\n", local.error().c_str()), 2;
  const double start = Now();
  // Stopping at the first clear also orders the fan from the middle out. No share comes of it,
  // which is fine here because only the cleared flags are read.
  SearchSettings proof = SearchSettings::Coarse();
  proof.stopAtFirstClear = true;
  const std::vector<PackJob> jobs = AuthoredPackJobs(local.levels(), local.packTemplates(), {}, true);
  const std::vector<PackResult> packs = SolvePacks(o, jobs, proof);
  int errors = 0;
  for (size_t i = 0; i < jobs.size(); ++i)
    if (!packs[i].cleared[2]) {
      ++errors;
      std::fprintf(stderr, "error: pack %s at force %.1f: no launch clears it within three\n",
                   jobs[i].def.Name().c_str(), jobs[i].force);
    }
  // Has to come before the level loop, while errors still counts pack runs alone; the subtraction
  // would be wrong afterwards.
  std::printf("%zu authored pack-force runs proven clearable in %.1f s\n", jobs.size() - errors, Now() - start);

  // Generated levels, as the game plays them for the seed; the proof table's witnesses go first.
  std::map<std::string, std::vector<solver::Launch>> witnesses;
  {
    // Parsing without exceptions turns a missing or malformed table into a discarded value. The
    // levels are then searched with the fan alone, which takes longer but checks the same thing.
    std::ifstream in(o.content + "/endless.json");
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_discarded())
      for (const auto& v : table.value("variants", nlohmann::json::array())) {
        Tarquel::PackVariantDef d{v.value("template", ""), v.value("mirror", false), v.value("spacing", 100),
                                  v.value("rotation", 0)};
        // The witnesses for both forces go into one list, since the force drawn for a level may
        // lie near either end.
        for (const auto& w : v.value("witness", nlohmann::json::array()))
          witnesses[d.Name()].push_back({w[0].get<float>(), w[1].get<float>()});
      }
  }
  const double levelStart = Now();
  const int count = to - from + 1;
  const std::vector<solver::LevelResult> levels = solver::RunInWorkers<solver::LevelResult>(
      count, o.jobs, [&] { InitWorker(o); },
      [&](int i) {
        // Copied for each level, so the witnesses added below stay with the level they belong to.
        SearchSettings s = proof;
        // The loop binds to a member of the returned LevelConfig, which keeps that temporary alive
        // until the loop ends. Template names match the keys built from Name() above.
        for (const auto& t : game->LevelFor(from + i).listDominoPackTemplate)
          if (auto it = witnesses.find(t->name()); it != witnesses.end())
            s.tryFirst.insert(s.tryFirst.end(), it->second.begin(), it->second.end());
        return solver::SolveLevel(*game, from + i, o.seed, s);
      });
  for (int i = 0; i < count; ++i) {
    const solver::LevelResult& r = levels[static_cast<size_t>(i)];
    std::printf("level %d: %d packs at force %.1f, %s with %d launches (%d plays, %.1f s)\n", from + i, r.packs, r.force,
                r.completed ? "completed" : "NOT completed", r.launches, r.launchesPlayed, r.seconds);
    // A level lost with its worker has completed false by default, so it is counted here as well.
    if (!r.completed) ++errors;
  }
  std::printf("levels %d..%d played in %.1f s; all checks %.1f s on %d workers\n", from, to, Now() - levelStart,
              Now() - start, o.jobs);
  return errors ? 1 : 0;
}

}  // namespace

int Dispatch(Options& o);

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances i past the value it takes, so the loop does not see it again. With nothing left it
    // returns an empty string, which makes --jobs 1 and --seed 0.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--content") o.content = value();
    else if (a == "--jobs") o.jobs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--seed") o.seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (a == "--coarse") o.coarse = true;
    else if (a == "--csv") o.csv = value();
    else if (a == "--plot") o.plot = value();
    else if (o.mode.empty()) o.mode = a;
    else o.args.push_back(a);
  }
  // Drops everything below Error and sends the rest to stderr, so the tables on stdout stay
  // readable. The length is passed along because a string_view need not end in a zero.
  platform::SetLogSink([](platform::LogLevel level, std::string_view m) {
    if (level >= platform::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
  });
  const int rc = Dispatch(o);
  // The game goes before the function-local caches it shares, which end with the program.
  game.reset();
  return rc;
}

int Dispatch(Options& o) {
  if (o.mode == "packs") return RunPacks(o);
  if (o.mode == "levels") return RunLevels(o);
  if (o.mode == "variants") return RunVariants(o);
  if (o.mode == "ci") return RunCi(o);
  // Takes a pack name, force, angle and distance, and plays them in this process without forking.
  if (o.mode == "play" && o.args.size() == 4) {
    GameDriver& g = LoadGame(o);
    // Runs 0 and 2 play the given launch and run 1 a different one, so comparing the first and
    // third lines shows whether a scene in between changes a repeat.
    for (int k = 0; k < 3; ++k) {
      const solver::Outcome r = g.PlayPack(g.FindTemplate(o.args[0]), std::stof(o.args[1]),
                                           {{k == 1 ? -72.0f : std::stof(o.args[2]), k == 1 ? 2.1f : std::stof(o.args[3])}});
      std::printf("completed %d standing %d coins %d launches %d\n", r.completed, r.standing, r.coins, r.launchesUsed);
    }
    return 0;
  }
  std::fprintf(stderr, "usage: dominoes_solver [--content DIR] [--jobs N] [--seed S] [--coarse] [--csv F] [--plot F.png]\n"
                       "       packs [NAME...] | levels FROM TO | variants OUT.json | ci [FROM TO]\n");
  return 2;
}
