#include "platform/ui/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/GlyphAtlas.h"

namespace platform::ui::Icons {

namespace {

using V = Vector2;

float Circle(V p, V c, float r) { return glm::length(p - c) - r; }
float Box(V p, V c, V half) {
  const V q = glm::abs(p - c) - half;
  return glm::length(glm::max(q, V(0))) + std::min(std::max(q.x, q.y), 0.0f);
}
float RoundBox(V p, V c, V half, float r) { return Box(p, c, half - V(r)) - r; }
float Segment(V p, V a, V b, float r) {
  const V pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
float Ring(V p, V c, float r, float halfWidth) { return std::abs(glm::length(p - c) - r) - halfWidth; }

// Exact distance to a simple polygon (winding number for the sign).
float Polygon(V p, std::initializer_list<V> pts) {
  const V* v = pts.begin();
  const size_t n = pts.size();
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const V e = v[j] - v[i], w = p - v[i];
    const V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Star5(V p, float r, float rf) {
  const V k1(0.809016994375f, -0.587785252292f), k2(-k1.x, k1.y);
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= r;
  const V ba = rf * V(-k1.y, k1.x) - V(0, 1);
  const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  return glm::length(p - ba * h) * ((p.y * ba.x - p.x * ba.y) < 0 ? -1.0f : 1.0f);
}

V Rotate(V p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
float Both(float a, float b) { return std::max(a, b); }

float Speaker(V p) {
  return Union(RoundBox(p, {-0.62f, 0}, {0.16f, 0.22f}, 0.04f),
               Polygon(p, {{-0.5f, 0.22f}, {-0.12f, 0.6f}, {-0.12f, -0.6f}, {-0.5f, -0.22f}}));
}

float Note(V p) {
  float d = Circle(p, {-0.42f, -0.55f}, 0.22f);
  d = Union(d, Circle(p, {0.42f, -0.4f}, 0.22f));
  d = Union(d, Box(p, {-0.26f, 0.02f}, {0.06f, 0.57f}));
  d = Union(d, Box(p, {0.58f, 0.17f}, {0.06f, 0.57f}));
  d = Union(d, Polygon(p, {{-0.32f, 0.59f}, {0.64f, 0.74f}, {0.64f, 0.5f}, {-0.32f, 0.35f}}));
  return d;
}

// A shape with a diagonal stroke through it and a clear gap around the stroke.
float Struck(float shape, V p) {
  const float stroke = Segment(p, {-0.8f, 0.8f}, {0.8f, -0.8f}, 0.08f);
  return Union(Cut(shape, stroke - 0.1f), stroke);
}

float Gear(V p) {
  float d = Circle(p, {0, 0}, 0.62f);
  for (int i = 0; i < 8; ++i) {
    const V q = Rotate(p, i * 3.14159265f / 4.0f);
    d = Union(d, RoundBox(q, {0, 0.74f}, {0.15f, 0.2f}, 0.05f));
  }
  return Cut(d, Circle(p, {0, 0}, 0.27f));
}

float Trophy(V p) {
  float cup = Union(Both(Circle(p, {0, 0.3f}, 0.55f), p.y - 0.3f), Box(p, {0, 0.55f}, {0.55f, 0.25f}));
  const float handles = Both(Union(Ring(p, {-0.55f, 0.45f}, 0.22f, 0.06f), Ring(p, {0.55f, 0.45f}, 0.22f, 0.06f)),
                             0.5f - std::abs(p.x));
  float d = Union(cup, handles);
  d = Union(d, Box(p, {0, -0.4f}, {0.09f, 0.2f}));
  d = Union(d, RoundBox(p, {0, -0.72f}, {0.4f, 0.12f}, 0.05f));
  return d;
}

float Gift(V p) {
  float body = RoundBox(p, {0, -0.28f}, {0.68f, 0.52f}, 0.06f);
  float lid = RoundBox(p, {0, 0.38f}, {0.8f, 0.15f}, 0.05f);
  const float ribbonGaps = Union(Box(p, {-0.14f, 0}, {0.035f, 1.0f}), Box(p, {0.14f, 0}, {0.035f, 1.0f}));
  float d = Cut(Union(body, lid), ribbonGaps);
  d = Union(d, Ring(p, {-0.22f, 0.72f}, 0.15f, 0.06f));
  d = Union(d, Ring(p, {0.22f, 0.72f}, 0.15f, 0.06f));
  return d;
}

float Share(V p) {
  const V a{0.5f, 0.58f}, b{-0.5f, 0}, c{0.5f, -0.58f};
  float d = Union(Circle(p, a, 0.24f), Union(Circle(p, b, 0.24f), Circle(p, c, 0.24f)));
  d = Union(d, Segment(p, a, b, 0.07f));
  return Union(d, Segment(p, b, c, 0.07f));
}

float Waves(V p) {
  const V c{-0.12f, 0};
  const float wedge = Polygon(p, {c, {1.2f, 1.1f}, {1.2f, -1.1f}});
  return Both(Union(Ring(p, c, 0.38f, 0.07f), Ring(p, c, 0.7f, 0.07f)), wedge);
}

float Lock(V p) {
  float d = RoundBox(p, {0, -0.32f}, {0.62f, 0.5f}, 0.12f);
  d = Union(d, Both(Ring(p, {0, 0.2f}, 0.36f, 0.09f), -(p.y - 0.18f)));
  d = Cut(d, Union(Circle(p, {0, -0.22f}, 0.12f), Box(p, {0, -0.42f}, {0.05f, 0.16f})));
  return d;
}

float Coin(V p) {
  float d = Cut(Circle(p, {0, 0}, 0.92f), Ring(p, {0, 0}, 0.7f, 0.05f));
  return Cut(d, RoundBox(p, {0, 0}, {0.12f, 0.36f}, 0.1f));
}

float Video(V p) {
  float d = RoundBox(p, {-0.22f, 0}, {0.56f, 0.44f}, 0.12f);
  return Union(d, Polygon(p, {{0.28f, 0}, {0.88f, 0.42f}, {0.88f, -0.42f}}) - 0.04f);
}

float FeedMark(V p) {
  // A lowercase f: stem, a hook to the right at the top, and a crossbar.
  float d = Box(p, {-0.12f, -0.22f}, {0.13f, 0.68f});
  d = Union(d, Both(Both(Ring(p, {0.26f, 0.45f}, 0.38f, 0.13f), p.x - 0.26f), 0.45f - p.y));
  d = Union(d, Box(p, {0.4f, 0.83f}, {0.14f, 0.13f}));
  d = Union(d, Box(p, {-0.06f, 0.22f}, {0.38f, 0.1f}));
  return d;
}

float BirdMark(V p) {
  float d = Circle(p, {0.0f, -0.12f}, 0.48f);
  d = Union(d, Circle(p, {0.42f, 0.3f}, 0.27f));
  d = Union(d, Polygon(p, {{0.6f, 0.46f}, {0.95f, 0.52f}, {0.64f, 0.26f}}));
  d = Union(d, Polygon(p, {{-0.2f, 0.2f}, {-0.92f, 0.62f}, {-0.7f, 0.1f}, {-0.35f, -0.3f}}));
  d = Cut(d, Circle(p, {-0.1f, 0.62f}, 0.42f));  // the wing's curve
  return Cut(d, Circle(p, {0.5f, 0.36f}, 0.06f));  // the eye
}

float House(V p) {
  float d = Polygon(p, {{0, 0.86f}, {-0.88f, 0.04f}, {0.88f, 0.04f}}) - 0.02f;
  d = Union(d, Box(p, {0, -0.42f}, {0.6f, 0.48f}));
  return Cut(d, RoundBox(p, {0, -0.58f}, {0.17f, 0.36f}, 0.05f));
}

float Person(V p) {
  return Union(Circle(p, {0, 0.42f}, 0.34f), RoundBox(p, {0, -0.58f}, {0.66f, 0.36f}, 0.34f));
}

float Bars(V p) {
  float d = RoundBox(p, {-0.56f, -0.4f}, {0.2f, 0.45f}, 0.06f);
  d = Union(d, RoundBox(p, {0, -0.1f}, {0.2f, 0.75f}, 0.06f));
  return Union(d, RoundBox(p, {0.56f, -0.55f}, {0.2f, 0.3f}, 0.06f));
}

float Replay(V p) {
  const V c{0, -0.05f};
  const float gap = Polygon(p, {c, {0.1f, 1.2f}, {1.2f, 1.2f}, {1.2f, 0.25f}});
  float d = Cut(Ring(p, c, 0.62f, 0.12f), gap);
  return Union(d, Polygon(p, {{-0.1f, 0.85f}, {0.35f, 0.57f}, {-0.1f, 0.3f}}) - 0.03f);
}

using Shape = float (*)(V);
struct Entry {
  const char* name;
  Shape shape;
};

const Entry kShapes[] = {
    {"play", [](V p) { return Polygon(p, {{-0.48f, 0.7f}, {0.72f, 0}, {-0.48f, -0.7f}}) - 0.12f; }},
    {"settings", Gear},
    {"trophy", Trophy},
    {"gift", Gift},
    {"share", Share},
    {"sound_on", [](V p) { return Union(Speaker(p), Waves(p)); }},
    {"sound_off",
     [](V p) {
       return Union(Speaker(p), Union(Segment(p, {0.2f, 0.3f}, {0.8f, -0.3f}, 0.08f),
                                      Segment(p, {0.2f, -0.3f}, {0.8f, 0.3f}, 0.08f)));
     }},
    {"music_on", Note},
    {"music_off", [](V p) { return Struck(Note(p), p); }},
    {"lock", Lock},
    {"coin", Coin},
    {"star", [](V p) { return Star5(p + V(0, 0.06f), 0.86f, 0.48f) - 0.06f; }},
    {"close",
     [](V p) {
       return Union(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f), Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f));
     }},
    {"back",
     [](V p) {
       float d = Segment(p, {0.1f, 0.62f}, {-0.6f, 0}, 0.13f);
       d = Union(d, Segment(p, {-0.6f, 0}, {0.1f, -0.62f}, 0.13f));
       return Union(d, Segment(p, {-0.55f, 0}, {0.7f, 0}, 0.13f));
     }},
    {"video", Video},
    {"facebook", FeedMark},
    {"twitter", BirdMark},
    {"home", House},
    {"person", Person},
    {"leaderboard", Bars},
    {"check",
     [](V p) {
       return Union(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.14f),
                    Segment(p, {-0.18f, -0.45f}, {0.65f, 0.52f}, 0.14f));
     }},
    {"replay", Replay},
    {"dot", [](V p) { return Circle(p, {0, 0}, 0.9f); }},
};

}  // namespace

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : kShapes) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

bool Exists(std::string_view name) {
  for (const Entry& e : kShapes)
    if (name == e.name) return true;
  return false;
}

float Distance(std::string_view name, Vector2 p) {
  for (const Entry& e : kShapes)
    if (name == e.name) return e.shape(p);
  return 1e6f;
}

Status Bake(GlyphAtlas& atlas, std::unordered_map<std::string, Rect>& where) {
  constexpr int n = kTileSize;
  constexpr float texelsPerUnit = n * kShapeFraction * 0.5f;
  constexpr float spread = 8.0f;  // texels from the outline to the field's ends
  std::vector<uint8_t> tile(static_cast<size_t>(n) * n);
  for (const Entry& e : kShapes) {
    auto at = atlas.Allocate(n, n);
    if (!at) return Error{std::string("icon atlas: no room left for '") + e.name + "'"};
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Row 0 is the top of the picture; icon units have y up.
        const V p{(x + 0.5f - n * 0.5f) / texelsPerUnit, (n * 0.5f - (y + 0.5f)) / texelsPerUnit};
        const float texels = e.shape(p) * texelsPerUnit;
        const float v = 128.0f - texels * (128.0f / spread);
        tile[static_cast<size_t>(y) * n + x] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
    }
    atlas.Blit(*at, tile.data(), n, n);
    where[e.name] = *at;
  }
  return {};
}

}  // namespace platform::ui::Icons
