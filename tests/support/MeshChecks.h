#pragma once
// Checks of a procedural mesh's surface, shared by the engine's shapes and the game's own.
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "platform/render/Mesh.h"

namespace testsupport {

/// Triangles whose winding disagrees with their vertices' normals (culling would drop the outside).
inline int BackwardTriangles(const platform::Mesh& mesh) {
  int backwards = 0;
  for (size_t t = 0; t < mesh.indices().size(); t += 3) {
    const platform::Vertex& a = mesh.vertices()[mesh.indices()[t]];
    const platform::Vertex& b = mesh.vertices()[mesh.indices()[t + 1]];
    const platform::Vertex& d = mesh.vertices()[mesh.indices()[t + 2]];
    if (glm::dot(glm::cross(b.position - a.position, d.position - a.position), a.normal + b.normal + d.normal) <= 0.0f)
      ++backwards;
  }
  return backwards;
}

/// Edges without a matching opposite edge once vertices are welded by position (seams duplicate
/// vertices for their normals and texture): zero for a closed surface, no holes, no flaps.
inline int OpenEdges(const platform::Mesh& mesh) {
  std::map<std::tuple<long, long, long>, int> ids;
  auto id = [&](const glm::vec3& p) {
    const auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    return ids.emplace(key, static_cast<int>(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> edges;
  const auto& idx = mesh.indices();
  for (size_t t = 0; t < idx.size(); t += 3) {
    const int v[3] = {id(mesh.vertices()[idx[t]].position), id(mesh.vertices()[idx[t + 1]].position),
                      id(mesh.vertices()[idx[t + 2]].position)};
    for (int e = 0; e < 3; ++e) ++edges[{v[e], v[(e + 1) % 3]}];
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) ++open;
  }
  return open;
}

}  // namespace testsupport
