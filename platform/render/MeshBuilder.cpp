/*
 * Generates shapes as indexed triangles in two growing arrays. Each primitive passes its points
 * through AddVertex, which applies the current transform and colour, and joins the returned
 * indices with AddTriangle, which settles the winding from the normals. The round shapes only work
 * out a profile and hand it to AddLathe. Transform and colour act on later vertices alone, so they
 * must be set before the primitive they are meant for. Build hands everything gathered so far to a
 * new mesh.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr float kPi = glm::pi<float>();

glm::u8vec4 ToBytes(const glm::vec3& rgb, float a) {
  // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 127.5 + 0.5 = 128, while
  // 1.0 becomes 255.5 and still fits as 255.
  const glm::vec4 c = glm::clamp(glm::vec4(rgb, a), 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(c);
}

// Sample positions along one axis of a rounded box: dense in the rounded ends, one span between.
std::vector<float> RoundedAxisSamples(float half, float radius, int segments) {
  const float inner = half - radius;
  std::vector<float> s;
  if (radius <= 0.0f) return {-half, half};
  // tan spacing makes the steps equal in angle once the points are pushed onto the arc.
  for (int k = segments; k >= 0; --k) s.push_back(-inner - radius * std::tan(k * kPi * 0.25f / segments));
  // This mirrors the loop above, and both ascend. With half 1, radius 0.25 and 2 segments, the
  // first gives -1, -0.854, -0.75 and this one 0.75, 0.854, 1.
  for (int k = 0; k <= segments; ++k) s.push_back(inner + radius * std::tan(k * kPi * 0.25f / segments));
  // When the radius equals half, inner is 0 and both loops emit it; dropping the repeat avoids a
  // doubled column of vertices in the middle.
  s.erase(std::unique(s.begin(), s.end(), [](float a, float b) { return std::fabs(a - b) < 1e-6f; }), s.end());
  return s;
}

}  // namespace

void MeshBuilder::SetTransform(const glm::mat4& m) {
  transform_ = m;
  // Under uneven scaling, normals sent through m itself would tilt off the surface. The 3x3 part
  // must be invertible, so no axis may be scaled to zero.
  normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(m)));
}

void MeshBuilder::SetColor(const glm::vec3& rgb, float tint) { color_ = ToBytes(rgb, tint); }

uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  Vertex v;
  v.position = glm::vec3(transform_ * glm::vec4(position, 1.0f));
  const glm::vec3 n = normalMatrix_ * normal;
  const float len = glm::length(n);
  // A zero normal has no direction to normalise, so it becomes straight up.
  v.normal = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
  v.uv = uv;
  v.color = color_;
  vertices_.push_back(v);
  // The index counts from the start of the whole builder, not of the current primitive, which is
  // why the grid builders note a base before adding vertices.
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const glm::vec3& pa = vertices_[a].position;
  const glm::vec3& pb = vertices_[b].position;
  const glm::vec3& pc = vertices_[c].position;
  const glm::vec3 face = glm::cross(pb - pa, pc - pa);
  const float scale = std::max({glm::length(pb - pa), glm::length(pc - pa), 1e-12f});
  // The cross product grows with the square of the edge lengths, so the limit does too: for edges
  // of length 10 it is 1e-5. A tiny but well-shaped triangle is kept while a sliver is dropped.
  if (glm::length(face) <= 1e-7f * scale * scale) return;
  const glm::vec3 n = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
  indices_.push_back(a);
  // The summed normals mark the side to be seen. If the face points against them, swapping b and c
  // turns it round. Both are already transformed, so a mirroring transform also ends up with the
  // right winding.
  if (glm::dot(face, n) >= 0.0f) {
    indices_.push_back(b);
    indices_.push_back(c);
  } else {
    indices_.push_back(c);
    indices_.push_back(b);
  }
}

void MeshBuilder::AddRoundedBox(const glm::vec3& halfSize, float radius, int segments) {
  PLATFORM_ASSERT(segments >= 1);
  // A radius above the smallest half size would make inner negative there and turn the bounds of
  // the clamp below inside out.
  radius = std::clamp(radius, 0.0f, std::min({halfSize.x, halfSize.y, halfSize.z}));
  const glm::vec3 inner = halfSize - radius;
  for (int axis = 0; axis < 3; ++axis) {
    // The other two axes follow in cyclic order: x takes y and z, y takes z and x, z takes x and
    // y.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const std::vector<float> su = RoundedAxisSamples(halfSize[u], radius, segments);
    const std::vector<float> sv = RoundedAxisSamples(halfSize[v], radius, segments);
    for (float sign : {-1.0f, 1.0f}) {
      const uint32_t base = static_cast<uint32_t>(vertices_.size());
      for (float pv : sv)
        for (float pu : su) {
          glm::vec3 p(0.0f);
          p[axis] = sign * halfSize[axis];
          p[u] = pu;
          p[v] = pv;
          // Every surface point is the inner box's nearest point pushed out by the radius.
          const glm::vec3 q = glm::clamp(p, -inner, inner);
          glm::vec3 n(0.0f);
          n[axis] = sign;
          // With half size 1 and radius 0.25, p = (1, 0.854, 0) has q = (0.75, 0.75, 0), so n =
          // (0.924, 0.383, 0), 22.5 degrees round the edge, and the point lands at (0.981, 0.846,
          // 0). For radius 0, p equals q and the face's own normal stays.
          if (glm::length(p - q) > 1e-6f && radius > 0.0f) n = glm::normalize(p - q);
          const glm::vec3 pos = radius > 0.0f ? q + radius * n : p;
          const glm::vec2 uv((pu / halfSize[u]) * 0.5f + 0.5f, (pv / halfSize[v]) * 0.5f + 0.5f);
          AddVertex(pos, n, uv);
        }
      const auto cols = static_cast<uint32_t>(su.size());
      for (uint32_t j = 0; j + 1 < sv.size(); ++j)
        for (uint32_t i = 0; i + 1 < cols; ++i) {
          const uint32_t a = base + j * cols + i, b = a + 1, c = a + cols, d = c + 1;
          AddTriangle(a, b, d);
          AddTriangle(a, d, c);
        }
    }
  }
}

void MeshBuilder::AddChamferedBox(const glm::vec3& halfSize, float radius) {
  radius = std::clamp(radius, 0.0f, std::min({halfSize.x, halfSize.y, halfSize.z}));
  // vertex[axis][side][su][sv]: the corners of each face, inset by the radius along its own axes.
  uint32_t vertex[3][2][2][2];
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int side = 0; side < 2; ++side)
      for (int su = 0; su < 2; ++su)
        for (int sv = 0; sv < 2; ++sv) {
          glm::vec3 p(0.0f), n(0.0f);
          p[axis] = (side ? 1.0f : -1.0f) * halfSize[axis];
          p[u] = (su ? 1.0f : -1.0f) * (halfSize[u] - radius);
          p[v] = (sv ? 1.0f : -1.0f) * (halfSize[v] - radius);
          n[axis] = side ? 1.0f : -1.0f;
          const glm::vec2 uv(p[u] / halfSize[u] * 0.5f + 0.5f, p[v] / halfSize[v] * 0.5f + 0.5f);
          vertex[axis][side][su][sv] = AddVertex(p, n, uv);
        }
  }
  // The vertex of face (axis, side) at the corner with sides `s` on the other two axes.
  auto at = [&](int axis, int side, const int s[3]) {
    // Sides are looked up by axis, so one corner triple serves all three faces meeting there; the
    // entry for the face's own axis is not read.
    return vertex[axis][side][s[(axis + 1) % 3]][s[(axis + 2) % 3]];
  };
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const auto& q = vertex[axis][side];
      AddTriangle(q[0][0], q[1][0], q[1][1]);
      AddTriangle(q[0][0], q[1][1], q[0][1]);
    }
  // One cut face per edge: between the faces (a, sa) and (b, sb), running along the third axis.
  for (int c = 0; c < 3; ++c) {
    const int a = (c + 1) % 3, b = (c + 2) % 3;
    for (int sa = 0; sa < 2; ++sa)
      for (int sb = 0; sb < 2; ++sb) {
        // These are the two ends of the edge, differing only along c. For c = 2, sa = 1, sb = 0
        // they are {1, 0, 0} and {1, 0, 1}: the edge between the +x and -y faces.
        int lo[3], hi[3];
        lo[a] = hi[a] = sa;
        lo[b] = hi[b] = sb;
        lo[c] = 0;
        hi[c] = 1;
        const uint32_t a0 = at(a, sa, lo), a1 = at(a, sa, hi), b0 = at(b, sb, lo), b1 = at(b, sb, hi);
        // At radius 0 the two faces' vertices coincide, so both triangles have no area and
        // AddTriangle drops them, leaving a plain box.
        AddTriangle(a0, a1, b1);
        AddTriangle(a0, b1, b0);
      }
  }
  // One triangle per corner, joining the three faces that meet there.
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 pick the sides on x, y and z: corner 5 is +x, -y, +z.
    const int s[3] = {corner & 1, (corner >> 1) & 1, (corner >> 2) & 1};
    AddTriangle(at(0, s[0], s), at(1, s[1], s), at(2, s[2], s));
  }
}

void MeshBuilder::AddLathe(const std::vector<ProfilePoint>& profile, int slices) {
  PLATFORM_ASSERT(slices >= 3 && profile.size() >= 2);
  // Texture v runs along the profile's length, so stripes follow the surface evenly.
  std::vector<float> along(profile.size(), 0.0f);
  for (size_t k = 1; k < profile.size(); ++k)
    along[k] = along[k - 1] + glm::length(profile[k].position - profile[k - 1].position);
  // The floor avoids dividing by zero when all points coincide. Lengths 0, 1 and 4 along the
  // profile give v = 0, 0.25 and 1, and both points of a crease get the same v.
  const float total = std::max(along.back(), 1e-6f);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const auto ring = static_cast<uint32_t>(slices + 1);  // the seam is doubled for the texture
  for (const ProfilePoint& pp : profile) {
    // The loop variable refers into the vector itself, so subtracting its start gives the index
    // needed for along.
    const size_t k = static_cast<size_t>(&pp - profile.data());
    for (int s = 0; s <= slices; ++s) {
      const float t = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
      const float c = std::cos(t), sn = std::sin(t);
      AddVertex({pp.position.x * c, pp.position.y, pp.position.x * sn}, {pp.normal.x * c, pp.normal.y, pp.normal.x * sn},
                {static_cast<float>(s) / static_cast<float>(slices), along[k] / total});
    }
  }
  for (uint32_t k = 0; k + 1 < profile.size(); ++k)
    for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
      // With 8 slices a ring has 9 vertices, so for base 0, k = 1 and s = 2 the cell is 11, 12,
      // 20, 21.
      const uint32_t a = base + k * ring + s, b = a + 1, c = a + ring, d = c + 1;
      // Where a ring lies on the axis its vertices share one point, so one triangle of each cell
      // collapses and AddTriangle drops it. The strip between the two points of a crease vanishes
      // the same way.
      AddTriangle(a, b, d);
      AddTriangle(a, d, c);
    }
}

void MeshBuilder::AddSphere(float radius, int slices, int stacks) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= stacks; ++i) {
    // The angle starts at the top pole and ends at the bottom one, so the profile runs downwards.
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);
    const glm::vec2 n(std::sin(phi), std::cos(phi));
    profile.push_back({n * radius, n});
  }
  // In float, sin(pi) is not quite zero. Pinning both ends to the axis makes each pole a single
  // point.
  profile.front().position.x = profile.back().position.x = 0.0f;
  AddLathe(profile, slices);
}

void MeshBuilder::AddCapsule(float radius, float height, int slices, int stacks) {
  // Radius 0.5 and height 2 put the cap centres at +0.5 and -0.5. A height below twice the radius
  // gives 0, and the shape becomes a sphere of the full radius.
  const float offset = std::max(height * 0.5f - radius, 0.0f);
  const int half = std::max(stacks / 2, 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= half; ++i) {
    const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
    const glm::vec2 n(std::sin(phi), std::cos(phi));
    profile.push_back({n * radius + glm::vec2(0, offset), n});
  }
  // The angle restarts at the equator, so two points with the same sideways normal sit one above
  // the other, and AddLathe joins them into the straight wall.
  for (int i = 0; i <= half; ++i) {
    const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
    const glm::vec2 n(std::sin(phi), std::cos(phi));
    profile.push_back({n * radius - glm::vec2(0, offset), n});
  }
  profile.front().position.x = profile.back().position.x = 0.0f;
  AddLathe(profile, slices);
}

void MeshBuilder::AddCylinder(float radius, float height, float bevel, int slices) {
  const float h = height * 0.5f;
  // A larger bevel would push the arc centres past the axis or past each other.
  bevel = std::clamp(bevel, 0.0f, std::min(radius, h));
  std::vector<ProfilePoint> p;
  p.push_back({{0, h}, {0, 1}});
  if (bevel > 0.0f) {
    constexpr int kSteps = 2;
    for (int i = 0; i <= kSteps; ++i) {
      const float a = 0.5f * kPi * static_cast<float>(i) / kSteps;
      const glm::vec2 n(std::sin(a), std::cos(a));
      // The rim is a quarter circle from straight up to straight out. With radius 1, h 1 and bevel
      // 0.2 it passes (0.8, 1), (0.941, 0.941) and (1, 0.8), so it meets the cap and the wall
      // without a crease.
      p.push_back({glm::vec2(radius - bevel, h - bevel) + n * bevel, n});
    }
    for (int i = 0; i <= kSteps; ++i) {
      const float a = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / kSteps;
      const glm::vec2 n(std::sin(a), std::cos(a));
      p.push_back({glm::vec2(radius - bevel, -h + bevel) + n * bevel, n});
    }
  } else {
    // Each rim point appears twice, once with the cap's normal and once with the wall's, which
    // keeps the edge sharp.
    p.push_back({{radius, h}, {0, 1}});
    p.push_back({{radius, h}, {1, 0}});
    p.push_back({{radius, -h}, {1, 0}});
    p.push_back({{radius, -h}, {0, -1}});
  }
  p.push_back({{0, -h}, {0, -1}});
  AddLathe(p, slices);
}

void MeshBuilder::AddCone(float radius, float height, int slices) {
  // The slope runs along (radius, -height), and (height, radius) is perpendicular to it: radius 3
  // and height 4 give (0.8, 0.6). The two may not both be zero.
  const glm::vec2 side = glm::normalize(glm::vec2(height, radius));
  AddLathe({{{0, height}, side}, {{radius, 0}, side}, {{radius, 0}, {0, -1}}, {{0, 0}, {0, -1}}}, slices);
}

void MeshBuilder::AddTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  std::vector<ProfilePoint> p;
  // The last point repeats the first, closing the tube while v goes on to 1 instead of jumping
  // back to 0.
  for (int i = 0; i <= minorSegments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(minorSegments);
    const glm::vec2 n(std::cos(a), std::sin(a));
    p.push_back({glm::vec2(majorRadius, 0) + n * minorRadius, n});
  }
  AddLathe(p, majorSegments);
}

void MeshBuilder::AddPrism(const std::vector<glm::vec2>& outline, float depth) {
  const float h = depth * 0.5f;
  const auto n = static_cast<uint32_t>(outline.size());
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 normal(0, 0, side);
    const uint32_t centre = AddVertex({0, 0, side * h}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (const glm::vec2& q : outline) AddVertex({q, side * h}, normal, q * 0.5f + 0.5f);
    // The cap is a fan around the origin, which therefore has to see every outline point; the
    // modulo joins the last point to the first.
    for (uint32_t i = 0; i < n; ++i) AddTriangle(centre, first + i, first + (i + 1) % n);
  }
  for (uint32_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    const glm::vec2 e = b - a;
    // This turns the edge a quarter clockwise: (1, 0) gives (0, -1), outward for a
    // counter-clockwise outline. A clockwise one would turn the walls inward, since AddTriangle
    // follows the normals. Neighbouring points must differ, or there is no edge to normalise.
    const glm::vec3 normal = glm::normalize(glm::vec3(e.y, -e.x, 0));
    const uint32_t v0 = AddVertex({a, -h}, normal, {0, 0});
    const uint32_t v1 = AddVertex({b, -h}, normal, {1, 0});
    const uint32_t v2 = AddVertex({b, h}, normal, {1, 1});
    const uint32_t v3 = AddVertex({a, h}, normal, {0, 1});
    AddTriangle(v0, v1, v2);
    AddTriangle(v0, v2, v3);
  }
}

void MeshBuilder::AddBipyramid(float radius, float top, float bottom, int facets) {
  for (int i = 0; i < facets; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(facets);
    const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(facets);
    const glm::vec3 p0(radius * std::cos(a0), 0, radius * std::sin(a0));
    const glm::vec3 p1(radius * std::cos(a1), 0, radius * std::sin(a1));
    for (float tipY : {top, -bottom}) {
      const glm::vec3 tip(0, tipY, 0);
      glm::vec3 n = glm::normalize(glm::cross(p1 - p0, tip - p0));
      if (glm::dot(n, (p0 + p1 + tip) / 3.0f) < 0.0f) n = -n;  // flat facets face away from the centre
      // C++ leaves the order of these AddVertex calls open, so the vertices may be stored in any
      // order; the returned indices stay correct and AddTriangle fixes the winding.
      AddTriangle(AddVertex(p0, n, {0, 0}), AddVertex(p1, n, {1, 0}), AddVertex(tip, n, {0.5f, 1}));
    }
  }
}

void MeshBuilder::AddPlane(float width, float depth, int divisions) {
  PLATFORM_ASSERT(divisions >= 1);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  const auto row = static_cast<uint32_t>(divisions + 1);
  for (int j = 0; j <= divisions; ++j)
    for (int i = 0; i <= divisions; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(divisions);
      const float v = static_cast<float>(j) / static_cast<float>(divisions);
      // Texture coordinates are scaled by the size: a width of 8 runs u from 0 to 8, so a
      // repeating texture keeps its scale on planes of different sizes.
      AddVertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u * width, v * depth});
    }
  for (uint32_t j = 0; j < static_cast<uint32_t>(divisions); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(divisions); ++i) {
      const uint32_t a = base + j * row + i, b = a + 1, c = a + row, d = c + 1;
      AddTriangle(a, b, d);
      AddTriangle(a, d, c);
    }
}

MeshPtr MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  // Both arrays are copied, so the builder keeps them, and a second Build after more primitives
  // contains the earlier ones too.
  mesh->SetData(vertices_, indices_);
  return mesh;
}

}  // namespace platform
