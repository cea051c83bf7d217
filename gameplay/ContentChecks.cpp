/*
 * Refuses bad level records and packs whose pieces interpenetrate, answering with an Error for a
 * fault and an empty Status otherwise. The level check reads plain records and stops at the first
 * fault. The pack check walks the object tree below the pack, turns the collider of each tile or
 * obstacle into an oriented box in pack space, and tests the pairs that include a tile. It uses
 * the transforms as they stand at the call, so it must run before play moves the pieces.
 */
#include "gameplay/ContentChecks.h"

#include <cmath>
#include <set>

#include "gameplay/DominoTileController.h"
#include "gameplay/ObstacleController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace Tarquel {

platform::Status CheckLevelRecords(const std::vector<LevelConfig>& levels, const std::string& file) {
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelConfig& l = levels[i];
    const std::string where = file + ": levels[" + std::to_string(i) + "] (level " + std::to_string(l.levelNumber) + ")";
    if (l.levelNumber < 1) return platform::Error{where + ": levelNumber must be 1 or more"};
    // NaN makes both comparisons false, so only isfinite keeps it out. 0 is refused and 1000 is
    // accepted.
    for (float force : {l.minDominoFallingForce, l.maxDominoFallingForce})
      if (!std::isfinite(force) || force <= 0 || force > 1000)
        return platform::Error{where + ": the domino falling forces must lie in (0, 1000]"};
    if (l.minDominoFallingForce > l.maxDominoFallingForce)
      return platform::Error{where + ": minDominoFallingForce " + std::to_string(l.minDominoFallingForce) +
                             " is above maxDominoFallingForce " + std::to_string(l.maxDominoFallingForce)};
    if (l.listDominoPackTemplate.empty() || l.listDominoPackTemplate.size() > 8)
      return platform::Error{where + ": listDominoPackTemplate must hold 1 to 8 packs, holds " +
                             std::to_string(l.listDominoPackTemplate.size())};
    for (const auto& pack : l.listDominoPackTemplate)
      if (!pack) return platform::Error{where + ": listDominoPackTemplate names a missing template"};
  }
  return {};
}

namespace {

// An oriented box in the pack's space: centre, unit axes, half extents.
struct Box {
  glm::vec3 centre;
  glm::vec3 axis[3];
  glm::vec3 half;
};

// The matrix columns are the images of the local axes, so a column's length is the scale along
// that axis. Size 2 under a column of length 3 gives a half extent of 0.5 * 2 * 3 = 3.
Box FromLocal(const glm::mat4& toPack, const glm::vec3& centre, const glm::vec3& size) {
  Box b;
  b.centre = glm::vec3(toPack * glm::vec4(centre, 1));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(toPack[i]);
    const float scale = glm::length(column);
    // An axis scaled to nothing becomes a zero vector instead of a division by zero. Its half
    // extent is 0 too, so it adds nothing to the projections in Overlap.
    b.axis[i] = scale > 0 ? column / scale : glm::vec3(0);
    b.half[i] = 0.5f * size[i] * scale;
  }
  return b;
}

// Separating axes: the boxes overlap when no axis separates them by more than -slack, that is,
// when they interpenetrate by at least `slack` along every axis.
bool Overlap(const Box& a, const Box& b, float slack) {
  const glm::vec3 d = b.centre - a.centre;
  auto separated = [&](glm::vec3 l) {
    const float len = glm::length(l);
    // Parallel edges have a cross product near zero, which gives no direction to test. Skipping it
    // loses nothing, as the face axes cover that case.
    if (len < 1e-4f) return false;
    l /= len;
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::abs(glm::dot(a.axis[i], l));
      rb += b.half[i] * std::abs(glm::dot(b.axis[i], l));
    }
    // With slack 0.004, two aligned unit cubes have a limit of 0.5 + 0.5 - 0.004 = 0.996: centres
    // 0.998 apart count as separated, 0.99 apart do not.
    return std::abs(glm::dot(d, l)) > ra + rb - slack;
  };
  // Six face axes come first, then the nine edge cross products, which catch boxes that miss each
  // other edge to edge. One separating axis settles the answer.
  for (int i = 0; i < 3; ++i)
    if (separated(a.axis[i]) || separated(b.axis[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(glm::cross(a.axis[i], b.axis[j]))) return false;
  return true;
}

// The collider box of a tile or obstacle; a mesh collider counts as its drawn mesh's bounds.
bool ColliderBox(const platform::GameObject& object, const glm::mat4& packFromWorld, Box& out) {
  const glm::mat4 toPack = packFromWorld * object.transform().localToWorldMatrix();
  // A box collider wins over a mesh collider when an object has both.
  if (const auto* box = object.GetComponent<platform::BoxCollider>()) {
    out = FromLocal(toPack, box->center(), box->size());
    return true;
  }
  if (object.GetComponent<platform::MeshCollider>() == nullptr) return false;
  // The object's own filter is preferred, then the first one found on a direct child; deeper
  // descendants are not searched.
  const platform::MeshFilter* filter = object.GetComponent<platform::MeshFilter>();
  for (size_t i = 0; !filter && i < object.children().size(); ++i)
    filter = object.children()[i]->GetComponent<platform::MeshFilter>();
  if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertices().empty()) return false;
  const glm::vec3 offset = &filter->gameObject() == &object ? glm::vec3(0) : filter->transform().localPosition();
  // The bounds start inside out so that the first vertex replaces both corners. This relies on the
  // check above that the mesh has vertices.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : filter->sharedMesh()->vertices()) {
    lo = glm::min(lo, v.position + offset);
    hi = glm::max(hi, v.position + offset);
  }
  out = FromLocal(toPack, (lo + hi) * 0.5f, hi - lo);
  return true;
}

struct Piece {
  const platform::GameObject* object;
  Box box;
  bool tile;
};

// Pieces may sit at any depth, so the walk goes on below a tile or obstacle too. One without a
// usable collider box is left out silently.
void Gather(const platform::GameObject& object, const glm::mat4& packFromWorld, std::vector<Piece>& out) {
  const bool tile = object.GetComponent<DominoTileController>() != nullptr;
  const bool obstacle = object.GetComponent<ObstacleController>() != nullptr;
  Box box;
  if ((tile || obstacle) && ColliderBox(object, packFromWorld, box)) out.push_back({&object, box, tile});
  for (const auto& child : object.children()) Gather(*child, packFromWorld, out);
}

}  // namespace

std::vector<PackOverlap> FindPackOverlaps(const platform::GameObject& pack) {
  std::vector<Piece> pieces;
  // Working in pack space makes the result independent of where the pack stands in the world.
  const glm::mat4 packFromWorld = pack.transform().worldToLocalMatrix();
  for (const auto& child : pack.children()) Gather(*child, packFromWorld, pieces);
  // A hair of overlap is allowed: a tile's collision margin sits inside its box.
  constexpr float kSlack = 0.004f;
  std::vector<PackOverlap> out;
  // Starting j at i + 1 visits each pair once and never pairs a piece with itself. Two obstacles
  // may overlap freely.
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j)
      if ((pieces[i].tile || pieces[j].tile) && Overlap(pieces[i].box, pieces[j].box, kSlack))
        out.push_back({pieces[i].object->name(), pieces[j].object->name()});
  return out;
}

platform::Status CheckPackLayout(const platform::GameObject& pack, const std::string& file) {
  const std::vector<PackOverlap> overlaps = FindPackOverlaps(pack);
  if (overlaps.empty()) return {};
  std::string message = file + ": pack '" + pack.name() + "': pieces overlap at their authored places:";
  // Only four pairs are spelled out: six overlaps give four named pairs and "and 2 more pairs".
  for (size_t i = 0; i < overlaps.size() && i < 4; ++i)
    message += (i ? ", '" : " '") + overlaps[i].first + "' and '" + overlaps[i].second + "'";
  if (overlaps.size() > 4) message += " and " + std::to_string(overlaps.size() - 4) + " more pairs";
  return platform::Error{message};
}

}  // namespace Tarquel
