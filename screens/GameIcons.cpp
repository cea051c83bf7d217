#include "screens/GameIcons.h"

#include "platform/ui/IconShapes.h"
#include "platform/ui/Icons.h"
#include "screens/PlayFeedbackController.h"

namespace Tarquel {
namespace {

using namespace platform::ui::sdf;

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

// A ball with speed lines behind it: the interface moves in full.
float Moving(V p) {
  float d = Circle(p, {0.4f, 0}, 0.42f);
  d = Union(d, Segment(p, {-0.8f, 0.34f}, {-0.16f, 0.34f}, 0.08f));
  d = Union(d, Segment(p, {-0.92f, 0}, {-0.1f, 0}, 0.08f));
  return Union(d, Segment(p, {-0.8f, -0.34f}, {-0.16f, -0.34f}, 0.08f));
}

// The same ball at rest on the ground: the interface keeps still.
float AtRest(V p) { return Union(Circle(p, {0, 0.2f}, 0.46f), RoundBox(p, {0, -0.6f}, {0.82f, 0.1f}, 0.08f)); }

// One tile, upright at `c`, turned by `radians`, with its middle line and two pips cut out.
float Tile(V p, V c, float radians) {
  const V q = Rotate(p - c, radians);
  float d = RoundBox(q, {0, 0}, {0.26f, 0.6f}, 0.08f);
  d = Cut(d, Box(q, {0, 0}, {0.17f, 0.03f}));
  d = Cut(d, Circle(q, {0, 0.3f}, 0.08f));
  return Cut(d, Circle(q, {0, -0.3f}, 0.08f));
}

// A standing tile and one falling against it.
float Tiles(V p) { return Union(Tile(p, {-0.5f, 0.05f}, 0), Tile(p, {0.38f, -0.02f}, 0.55f)); }

// The tiles with a check badge at their foot: the colour-safe push colour is on.
float SafeTiles(V p) {
  const V c{0.5f, -0.52f};
  float badge = Circle(p, c, 0.4f);
  badge = Cut(badge, Union(Segment(p, c + V{-0.2f, 0.0f}, c + V{-0.05f, -0.15f}, 0.06f),
                           Segment(p, c + V{-0.05f, -0.15f}, c + V{0.21f, 0.14f}, 0.06f)));
  return Union(Cut(Tiles(p), Circle(p, c, 0.5f)), badge);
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

// The stop-bouncing button's face: a stop sign (an octagon, the shape read as "stop" everywhere)
// with the rolling piece cut out of it, its speed lines trailing to the left.
float StopBall(V p) {
  const float k = 0.92f, e = k * 0.41421356f;  // an octagon's half side is its apothem times tan(22.5°)
  float d = Polygon(p, {{-e, k}, {e, k}, {k, e}, {k, -e}, {e, -k}, {-e, -k}, {-k, -e}, {-k, e}});
  const V ball{0.2f, 0};
  float hole = Circle(p, ball, 0.34f);
  hole = Union(hole, Segment(p, {-0.62f, 0.2f}, {-0.22f, 0.2f}, 0.07f));
  hole = Union(hole, Segment(p, {-0.7f, -0.02f}, {-0.26f, -0.02f}, 0.07f));
  hole = Union(hole, Segment(p, {-0.58f, -0.24f}, {-0.22f, -0.24f}, 0.07f));
  return Cut(d, hole);
}

}  // namespace

void RegisterGameIcons(platform::ui::IconSet& icons) {
  RegisterFeedbackIcons(icons);
  icons.Add("settings", Gear);
  icons.Add("gift", Gift);
  icons.Add("share", Share);
  icons.Add("sound_on", [](V p) { return Union(Speaker(p), Waves(p)); });
  icons.Add("sound_off", [](V p) {
    return Union(Speaker(p),
                 Union(Segment(p, {0.2f, 0.3f}, {0.8f, -0.3f}, 0.08f), Segment(p, {0.2f, -0.3f}, {0.8f, 0.3f}, 0.08f)));
  });
  icons.Add("music_on", Note);
  icons.Add("music_off", [](V p) { return Struck(Note(p), p); });
  icons.Add("motion_full", Moving);
  icons.Add("motion_reduced", AtRest);
  icons.Add("tiles", Tiles);
  icons.Add("tiles_safe", SafeTiles);
  icons.Add("lock", Lock);
  icons.Add("coin", Coin);
  icons.Add("back", [](V p) {
    float d = Segment(p, {0.1f, 0.62f}, {-0.6f, 0}, 0.13f);
    d = Union(d, Segment(p, {-0.6f, 0}, {0.1f, -0.62f}, 0.13f));
    return Union(d, Segment(p, {-0.55f, 0}, {0.7f, 0}, 0.13f));
  });
  icons.Add("video", Video);
  icons.Add("facebook", FeedMark);
  icons.Add("twitter", BirdMark);
  icons.Add("home", House);
  icons.Add("person", Person);
  icons.Add("leaderboard", Bars);
  icons.Add("replay", Replay);
  icons.Add("dot", [](V p) { return Circle(p, {0, 0}, 0.9f); });
  icons.Add("stop_ball", StopBall);
}

void RegisterGameIcons(platform::Runtime& runtime) { RegisterGameIcons(platform::ui::IconSet::Of(runtime)); }

}  // namespace Tarquel
