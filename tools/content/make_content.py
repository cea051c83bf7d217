#!/usr/bin/env python3
"""Writes the authored JSON content of the game: materials, effect and marker templates, domino pack
templates, characters, levels and environment themes.

The packs are laid out here in code because their tiles follow curves: a pack is a list of paths,
and each path becomes a row of tiles one spacing apart, each turned across its row. Run it from the
repository root; it rewrites the files under content/.
"""
import json
import math
import os

CONTENT = os.path.join(os.path.dirname(__file__), "..", "..", "content")

# Layers, as the game names them (gameplay/GameContent.h).
DOMINO, OBSTACLE, COIN = 9, 10, 12

TILE_SIZE = [0.1, 1.0, 0.5]   # thin along the row, one unit high, half a unit wide
SPACING = 0.5                 # below the tile's height, so a falling tile reaches the next
TILE_MASS = 5.0

# Body, and the colour a pushed tile keeps: its own hue greyed and a little darker, so a fallen row
# reads as done and still stands out from the dark floors. None of the bodies is near the coins' gold.
TILE_COLOURS = {
    "TileCoral": ("#ff8a7a", "#b3918d"),
    "TileMint": ("#5fdcb0", "#8ea89e"),
    "TileSky": ("#7cc2ff", "#8fa0b4"),
    "TileRose": ("#ff86d8", "#b392a8"),
    "TileLilac": ("#b9a0ff", "#9c97b0"),
    "TilePeach": ("#ffa866", "#b8a08c"),
}


def hex_to_rgba(h):
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (1, 3, 5)] + [1.0]


def r(v):
    return round(v, 4)


# ---- materials -----------------------------------------------------------------------------------

THEMES = {
    # top (the floor's lightest cells), bottom (edge of the floor slab), wall; the floors are deep so
    # that every tile colour, the coins, the piece and the aim dots stand out from them by 3:1.
    "GREEN": ("#1f4d26", "#133018", "#e9f5d6"),
    "BLUE": ("#173a66", "#0e2442", "#e3f1ff"),
    "GRAY": ("#2c313b", "#1b1f27", "#eef0f4"),
    "YELLOW": ("#573a16", "#38250d", "#fff1d2"),
    "RED": ("#5e2120", "#3c1414", "#ffe6df"),
}

# The floor pattern of each theme (gameplay/FieldShapes.h).
FLOOR_PATTERNS = {"GREEN": "Lawn", "BLUE": "Pool", "GRAY": "Slate", "YELLOW": "Planks", "RED": "Terracotta"}


def materials():
    out = [{"name": "Background", "shader": "Background",
            "colors": {"_TopColor": "#bfe6ff", "_BottomColor": "#fff4e0"}, "castShadows": False}]
    for name, (colour, _) in TILE_COLOURS.items():
        out.append({"name": name, "shader": "Lit", "color": colour})
    out += [
        {"name": "Obstacle", "shader": "Lit", "color": "#6c7a96"},
        {"name": "ObstacleMoving", "shader": "Lit", "color": "#ff6fa1"},
        {"name": "Coin", "shader": "Lit", "color": "#ffd21f"},
        {"name": "Marker", "shader": "Unlit", "color": "#ffffffe8", "transparent": True, "castShadows": False},
        {"name": "Piece", "shader": "Lit", "color": "#ffffff"},
    ]
    for theme, (top, bottom, wall) in THEMES.items():
        out.append({"name": "GroundTop_" + theme, "shader": "Lit", "color": top, "castShadows": False})
        out.append({"name": "GroundBottom_" + theme, "shader": "Lit", "color": bottom, "castShadows": False})
        out.append({"name": "Wall_" + theme, "shader": "Lit", "color": wall})
    for name, colour in CHARACTER_COLOURS.items():
        out.append({"name": "Skin_" + name, "shader": "Lit", "color": colour})
    out.append({"name": "Prop", "shader": "Lit", "color": "#ffffff"})
    return {"materials": out}


# ---- props along the walls, one set per theme -----------------------------------------------------

# On the wall tops (the walls stand at x = +-6.75 and reach y = 0.1), every six units along the field;
# each prop is one mesh of the game's own (gameplay/FieldShapes.h) in its own colours.
PROP_ROWS = [-2, 4, 10, 16, 22]
PROPS = {"GREEN": "Bush", "BLUE": "Buoy", "GRAY": "Pillar", "YELLOW": "Cactus", "RED": "Lantern"}


def props():
    """Templates "Props_<THEME>": the theme's props along both walls, shown only in their theme.
    They cast no shadow: the shadow map stays fitted to the field."""
    out = []
    for theme in THEMES:
        children = []
        for side in (-1, 1):
            for i, z in enumerate(PROP_ROWS):
                children.append({"name": "Prop%s%d" % ("L" if side < 0 else "R", i),
                                 "position": [6.75 * side, 0.1, z], "euler": [0, 90 * side + 30 * i, 0],
                                 "components": [{"type": "MeshFilter", "sharedMesh": {"shape": "Prop", "variant": PROPS[theme]}},
                                                {"type": "MeshRenderer", "sharedMaterial": "Prop", "castShadows": False}]})
        out.append({"name": "Props_" + theme, "components": [{"type": "ThemeDressing", "environmentType": theme}],
                    "children": children})
    return out


# ---- effects and the marker ----------------------------------------------------------------------

def effects():
    smoke = {"duration": 0.2, "startLifetime": [0.6, 1.0], "startSpeed": [0.6, 1.6], "startSize": [0.35, 0.6],
             "startColors": ["#ffffff", "#f1f1f1", "#e6e6e6"], "gravity": [0, 0.6, 0], "drag": 1.5,
             "bursts": [{"time": 0, "count": 14}], "shape": "Sphere", "shapeRadius": 0.25,
             "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1.6}],
             "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 0.9]}, {"time": 1, "color": [1, 1, 1, 0]}],
             "maxParticles": 32, "sprite": "SoftDisc"}
    sparkle = {"duration": 0.1, "startLifetime": [0.4, 0.7], "startSpeed": [1.5, 3.0], "startSize": [0.2, 0.35],
               "startColors": ["#fff4b0", "#ffd34d", "#ffffff"], "gravity": [0, -2, 0], "drag": 0.8,
               "bursts": [{"time": 0, "count": 16}], "shape": "Sphere", "shapeRadius": 0.15,
               "sizeOverLifetime": [{"time": 0, "value": 1.0}, {"time": 1, "value": 0.2}],
               "maxParticles": 32, "sprite": "Sparkle", "additive": True}
    confetti = {"duration": 0.3, "startLifetime": [1.6, 2.4], "startSpeed": [5, 8], "startSize": [0.18, 0.3],
                "angularVelocity": [-360, 360],
                "startColors": ["#ff6f91", "#ffc75f", "#4fd1a5", "#5aa9ff", "#a98bff", "#ffffff"],
                "gravity": [0, -6, 0], "drag": 0.6, "bursts": [{"time": 0, "count": 60}],
                "shape": "Cone", "coneAngle": 35, "shapeRadius": 0.3,
                "sizeOverLifetime": [], "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]},
                                                              {"time": 0.8, "color": [1, 1, 1, 1]},
                                                              {"time": 1, "color": [1, 1, 1, 0]}],
                "maxParticles": 80, "sprite": "Confetti"}
    marker = {"name": "Marker", "components": [
        {"type": "MeshFilter", "sharedMesh": {"shape": "AimDot"}},
        {"type": "MeshRenderer", "sharedMaterial": "Marker", "castShadows": False}]}
    return {"templates": [
        {"name": "SmokePuff", "components": [{"type": "ParticleSystem", "settings": smoke}]},
        {"name": "CoinSparkle", "components": [{"type": "ParticleSystem", "settings": sparkle}]},
        {"name": "Confetti", "euler": [-90, 0, 0], "components": [{"type": "ParticleSystem", "settings": confetti}]},
        marker] + props()}


# ---- packs ---------------------------------------------------------------------------------------

class Pack:
    def __init__(self, name, colour):
        self.name = name
        self.colour = colour
        self.children = []
        self.count = {}
        self.footprints = []   # (name, corners on the floor plane, bottom, top) of tiles and obstacles
        self.solid = []

    def unique(self, base):
        self.count[base] = self.count.get(base, 0) + 1
        return "%s%d" % (base, self.count[base])

    def tile(self, x, z, heading_deg, y=0.0):
        """A standing tile at (x, z) whose row runs along heading (0 = +z, 90 = +x), standing on a
        surface at height y (the floor, or the top of a step)."""
        name = self.unique("Tile")
        self.footprints.append((name, footprint(x, z, heading_deg, TILE_SIZE[0], TILE_SIZE[2]), y, y + TILE_SIZE[1]))
        body, hit = TILE_COLOURS[self.colour]
        self.children.append({
            "name": name, "tag": "Domino", "layer": DOMINO, "position": [r(x), r(y), r(z)],
            "euler": [0, r(heading_deg - 90), 0],
            "components": [
                {"type": "Rigidbody", "mass": TILE_MASS, "isKinematic": True},
                {"type": "BoxCollider", "size": TILE_SIZE, "center": [0, 0.5, 0], "isTrigger": True},
                {"type": "DominoTileController", "collisionColor": hex_to_rgba(hit), "rigid": name,
                 "boxCollider": name, "meshRenderer": name + "/Body"}],
            "children": [{"name": "Body", "layer": DOMINO, "position": [0, 0.5, 0], "components": [
                {"type": "MeshFilter", "sharedMesh": {"shape": "BevelledBox", "size": TILE_SIZE, "radius": 0.025}},
                {"type": "MeshRenderer", "sharedMaterial": self.colour}]}]})

    def path(self, points, spacing=SPACING, y=0.0):
        """Tiles along a polyline of (x, z) points, one spacing apart where the row runs straight and
        further apart on tight bends, so that neighbouring footprints keep a gap (see spaced())."""
        placed = spaced(points, spacing)
        for x, z, heading in placed:
            self.tile(x, z, heading, y)
        return [(x, z) for x, z, _ in placed]

    def coin(self, x, z):
        name = self.unique("Coin")
        self.children.append({
            "name": name, "layer": COIN, "position": [r(x), 0.55, r(z)], "euler": [90, 0, 0],
            "components": [
                {"type": "MeshFilter", "sharedMesh": {"shape": "Cylinder", "size": [0.55, 0.1, 0.55], "radius": 0.03}},
                {"type": "MeshRenderer", "sharedMaterial": "Coin"},
                {"type": "ItemController", "meshRender": name, "playerLayer": ["Player"], "dominoLayer": ["Domino"]}]})

    def obstacle(self, x, z, w, d, yaw=0, animator=None, moving=False, scaler=False, h=1.0):
        name = self.unique("Block")
        self.solid.append((name, footprint(x, z, yaw + 90, w, d), 0.0, h))
        comps = []
        if scaler:
            comps.append({"type": "MeshCollider"})
        else:
            comps.append({"type": "BoxCollider", "size": [w, h, d], "center": [0, h / 2, 0]})
        comps.append({"type": "ObstacleController", "meshRenderer": name + "/Body"})
        if animator:
            comps.append(animator)
        mesh_owner = {"name": "Body", "layer": OBSTACLE, "position": [0, h / 2, 0], "components": [
            {"type": "MeshFilter", "sharedMesh": {"shape": "BevelledBox", "size": [w, h, d], "radius": min(0.08, h / 3)}},
            {"type": "MeshRenderer", "sharedMaterial": "ObstacleMoving" if moving else "Obstacle"}]}
        self.children.append({"name": name, "layer": OBSTACLE, "position": [r(x), 0, r(z)], "euler": [0, r(yaw), 0],
                              "components": comps, "children": [mesh_owner]})

    def check(self):
        """No two tiles, and no tile and obstacle, interpenetrate where they are authored (the game
        refuses such a pack at load; this names it earlier)."""
        tiles = self.footprints
        for i, (a, pa, a0, a1) in enumerate(tiles):
            for b, pb, b0, b1 in tiles[i + 1:] + self.solid:
                if min(a1, b1) - max(a0, b0) > 0.004 and rects_overlap(pa, pb, 0.004):
                    raise SystemExit("pack %s: %s and %s overlap" % (self.name, a, b))

    def template(self):
        self.check()
        return {"name": self.name, "components": [{"type": "DominoPackController"}], "children": self.children}


def footprint(x, z, heading_deg, along, across):
    """Corners on the floor plane of a box `along` long in the heading's direction and `across` wide."""
    h = math.radians(heading_deg)
    ax, az = math.sin(h) * along / 2, math.cos(h) * along / 2
    cx, cz = math.cos(h) * across / 2, -math.sin(h) * across / 2
    return [(x + ax + cx, z + az + cz), (x + ax - cx, z + az - cz), (x - ax - cx, z - az - cz), (x - ax + cx, z - az + cz)]


def rects_overlap(p, q, slack):
    """Separating axes of two convex quadrilaterals: they overlap by more than `slack` on every axis."""
    for poly in (p, q):
        for i in range(4):
            (x0, z0), (x1, z1) = poly[i], poly[(i + 1) % 4]
            nx, nz = z1 - z0, x0 - x1
            n = math.hypot(nx, nz)
            nx, nz = nx / n, nz / n
            pa = [px * nx + pz * nz for px, pz in p]
            pb = [px * nx + pz * nz for px, pz in q]
            if min(max(pa), max(pb)) - max(min(pa), min(pb)) <= slack:
                return False
    return True


GAP = 0.05   # the least clearance between neighbouring tiles' footprints


def spaced(points, spacing):
    """Tiles along a polyline: each the given spacing after the last along the path, pushed on in
    small steps while its footprint would come closer than GAP to the previous tile's (on a bend the
    inner corners close up first). Returns (x, z, heading) per tile."""
    dense = resample(points, 0.02)
    def heading_at(i):
        a, b = dense[min(i + 3, len(dense) - 1)], dense[max(i - 3, 0)]
        return math.degrees(math.atan2(a[0] - b[0], a[1] - b[1]))
    out = []
    i = 0
    step = max(1, int(round(spacing / 0.02)))
    while i < len(dense):
        x, z = dense[i]
        h = heading_at(i)
        if out:
            px, pz, ph = out[-1]
            prev = footprint(px, pz, ph, TILE_SIZE[0] + 2 * GAP, TILE_SIZE[2])
            if rects_overlap(prev, footprint(x, z, h, TILE_SIZE[0], TILE_SIZE[2]), 0.0):
                i += 1
                continue
        out.append((x, z, h))
        i += step
    return out


def smooth(points, passes=3):
    """Rounds the corners of a polyline (corner cutting), so that a chain turns without a gap."""
    for _ in range(passes):
        out = [points[0]]
        for a, b in zip(points, points[1:]):
            out.append((a[0] * 0.75 + b[0] * 0.25, a[1] * 0.75 + b[1] * 0.25))
            out.append((a[0] * 0.25 + b[0] * 0.75, a[1] * 0.25 + b[1] * 0.75))
        out.append(points[-1])
        points = out
    return points


def resample(points, step):
    out = [points[0]]
    carry = 0.0
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        seg = math.hypot(x1 - x0, z1 - z0)
        t = step - carry
        while t <= seg + 1e-9:
            f = t / seg
            out.append((x0 + (x1 - x0) * f, z0 + (z1 - z0) * f))
            t += step
        carry = seg - (t - step)
    return out


def arc(cx, cz, radius, a0, a1, n=48):
    """Points on a circle arc, angles in degrees measured from +z towards +x."""
    return [(cx + radius * math.sin(math.radians(a0 + (a1 - a0) * i / n)),
             cz + radius * math.cos(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def packs():
    out = []

    p = Pack("StraightRow", "TileCoral")
    p.path([(0, 4), (0, 9.5)])
    for z in (5.5, 7.5):
        p.coin(0.9, z)
    out.append(p)

    p = Pack("GentleCurve", "TileMint")
    p.path([(0, 4)] + arc(3, 5.5, 3, -90, 0)[1:])
    p.coin(0, 3)
    out.append(p)

    p = Pack("SCurve", "TileSky")
    p.path([(-1.6 * math.sin(i / 40.0 * math.pi * 2), 4 + i * 0.2) for i in range(41)])
    p.coin(0, 2.6)
    out.append(p)

    p = Pack("Fork", "TileRose")
    stem = p.path([(0, 4), (0, 6.5)])
    for side in (-1, 1):
        p.path([(side * 0.3, 7.0), (side * 1.5, 8.2), (side * 2.6, 10.5)])
    p.coin(-1.5, 11.2)
    p.coin(1.5, 11.2)
    out.append(p)

    p = Pack("Spiral", "TileLilac")
    pts = []
    for i in range(0, 121):
        a = i * 6.0
        rad = 3.4 - a / 360.0 * 1.25
        pts.append((rad * math.sin(math.radians(a + 180)), 7.6 + rad * math.cos(math.radians(a + 180))))
    p.path(pts)
    p.coin(0, 7.6)
    out.append(p)

    p = Pack("Staircase", "TilePeach")
    pts = [(0, 4), (0, 5)]
    x, z = 0, 5
    for i in range(4):
        x += 1.0 if i % 2 == 0 else -1.0
        z += 1.0
        pts.append((x, z))
        z += 0.9
        pts.append((x, z))
    p.path(smooth(pts))
    out.append(p)

    p = Pack("Hairpin", "TileSky")
    p.path([(-2.2, 5), (-2.2, 9.5)] + arc(0, 9.5, 2.2, -90, 90)[1:] + [(2.2, 5)])
    p.coin(-2.2, 3.8)
    p.coin(2.2, 3.8)
    out.append(p)

    p = Pack("Fan", "TileCoral")
    for row in range(4):
        for k in range(row + 1):
            p.tile((k - row / 2.0) * 0.55, 5 + row * 0.55, 0)
    p.path([(-0.3, 7.1), (0, 7.6), (0, 10.5)])
    p.coin(0, 3.5)
    out.append(p)

    p = Pack("ObstacleGate", "TileMint")
    p.obstacle(-2.2, 5.5, 3.4, 0.6)
    p.obstacle(2.2, 5.5, 3.4, 0.6)
    p.path([(0, 7.0), (0, 11.0)])
    p.coin(0, 5.5)
    out.append(p)

    p = Pack("BankShot", "TileRose")
    p.obstacle(0, 6.0, 2.4, 0.6)
    p.path([(-4.2, 7.5), (-4.2, 10.5)] + arc(0, 10.5, 4.2, -90, 90)[1:] + [(4.2, 7.5)])
    out.append(p)

    p = Pack("SlidingGuard", "TileLilac")
    p.obstacle(0, 6.0, 1.6, 0.6, moving=True,
               animator={"type": "ObjectMover", "limitLeftXAxis": -2.5, "limitRightXAxis": 2.5, "movingTime": 1.6,
                         "movingDelay": 0.25, "lerpType": "EaseInOutQuad"})
    p.path([(0, 8), (0, 12)])
    p.coin(0, 4.5)
    out.append(p)

    p = Pack("Turnstile", "TilePeach")
    p.obstacle(0, 7.5, 3.0, 0.4, moving=True,
               animator={"type": "ObjectRotator", "rotateAngle": 90, "rotatingSpeed": 120, "rotatingDelay": 0.6,
                         "lerpType": "EaseInOutCubic"})
    p.path([(0, 9.0), (0, 12.5)])
    p.coin(-2.5, 7.5)
    p.coin(2.5, 7.5)
    out.append(p)

    p = Pack("PulsingWall", "TileCoral")
    p.obstacle(0, 6.0, 2.0, 0.8, moving=True, scaler=True,
               animator={"type": "ObjectScaler", "minScale": [0.15, 1, 1], "maxScale": [1.6, 1, 1], "scaleTime": 0.9,
                         "scaleDelay": 0.5, "lerpType": "EaseOutElastic"})
    p.path([(0, 7.5), (0, 11.5)])
    out.append(p)

    p = Pack("CoinLine", "TileSky")
    p.path([(0, 9), (0, 12)])
    for z in (3, 4.2, 5.4, 6.6, 7.8):
        p.coin(0, z)
    out.append(p)

    p = Pack("Ring", "TileMint")
    p.path([(0, 4)] + arc(0, 7.5, 3, 180, 180 + 350, 72)[:])
    p.coin(0, 7.5)
    out.append(p)

    p = Pack("Wave", "TileRose")
    p.path([(1.6 * math.sin(i / 40.0 * math.pi * 2), 4 + i * 0.2) for i in range(41)])
    p.coin(-1.6, 6)
    p.coin(1.6, 8)
    out.append(p)

    p = Pack("Anchor", "TileLilac")
    p.path([(0, 4), (0, 7.5)])
    for side in (-1, 1):
        p.path([(side * 0.3, 8.0)] + [(side * (0.3 + 2.6 * math.sin(math.radians(a))), 8.0 + 2.6 * (1 - math.cos(math.radians(a))) * 0.6)
                                    for a in range(5, 100, 5)])
    out.append(p)

    p = Pack("ZigZagGate", "TilePeach")
    p.obstacle(-1.6, 5.5, 2.6, 0.5, yaw=20)
    p.obstacle(1.6, 5.5, 2.6, 0.5, yaw=-20)
    p.path([(1.2 * math.sin(i / 30.0 * math.pi * 1.5), 6.8 + i * 0.16) for i in range(31)])
    p.coin(0, 4.5)
    out.append(p)

    # ---- chains that branch and merge, steps, gates, arms, walls, banks, risky coins ----

    p = Pack("Diamond", "TileMint")
    p.path([(0, 3.5), (0, 5.5)])
    for side in (-1, 1):
        p.path(smooth([(side * 0.35, 5.95), (side * 1.6, 7.2), (side * 1.6, 8.6), (side * 0.35, 9.85)]))
    p.path([(0, 10.3), (0, 12.3)])
    p.coin(0, 7.9)
    out.append(p)

    p = Pack("Braid", "TileSky")
    p.path([(0, 3.2), (0, 4.0)])
    for side in (-1, 1):
        p.path(smooth([(side * 0.35, 4.45), (side * 1.5, 5.5), (side * 1.5, 6.5), (side * 0.35, 7.55)]))
    p.path([(0, 8.0), (0, 8.9)])
    for side in (-1, 1):
        p.path(smooth([(side * 0.35, 9.35), (side * 2.0, 10.5), (side * 2.0, 11.6), (side * 0.35, 12.75)]))
    p.path([(0, 13.2), (0, 13.8)])
    p.coin(-1.5, 6.0)
    p.coin(1.5, 6.0)
    out.append(p)

    p = Pack("Delta", "TileRose")
    p.path([(0, 3.5), (0, 5.0)])
    for side in (-1, 1):
        p.path([(side * 0.35, 5.45), (side * 1.4, 6.5), (side * 1.4, 7.1)])
        for sub in (-1, 1):
            p.path([(side * 1.4 + sub * 0.35, 7.55), (side * 1.4 + sub * 0.9, 8.6), (side * 1.4 + sub * 0.9, 9.8)])
    p.coin(0, 7.6)
    out.append(p)

    p = Pack("StepBridge", "TilePeach")
    p.obstacle(0, 8.6, 3.0, 2.4, h=0.35)
    p.path([(0, 4.0), (0, 7.3)])
    p.path([(0, 7.7), (0, 9.6)], y=0.35)
    p.path([(0, 10.2), (0, 12.0)])
    p.coin(0, 8.6 - 0.0)
    out.append(p)


    p = Pack("SlidingGates", "TileCoral")
    for side in (-1, 1):
        p.obstacle(side * 1.4, 6.5, 2.2, 0.5, moving=True,
                   animator={"type": "ObjectMover", "limitLeftXAxis": side * 1.4, "limitRightXAxis": side * 3.2,
                             "movingTime": 1.1, "movingDelay": 0.5, "lerpType": "EaseInOutCubic"})
    p.path([(0, 8.0), (0, 12.5)])
    p.coin(0, 6.5)
    out.append(p)

    p = Pack("GateCorridor", "TileMint")
    p.obstacle(-3.2, 6.0, 4.0, 0.5)
    p.obstacle(3.2, 6.0, 4.0, 0.5)
    p.obstacle(0, 6.0, 1.4, 0.5, moving=True,
               animator={"type": "ObjectMover", "limitLeftXAxis": -1.2, "limitRightXAxis": 1.2, "movingTime": 1.3,
                         "movingDelay": 0.3, "lerpType": "EaseInOutQuad"})
    p.path(smooth([(0, 7.5), (0, 9.0), (1.5, 10.5), (1.5, 12.5)]))
    p.coin(0, 4.5)
    out.append(p)

    p = Pack("TwinArms", "TileSky")
    for side in (-1, 1):
        p.obstacle(side * 2.0, 7.0, 2.3, 0.35, moving=True,
                   animator={"type": "ObjectRotator", "rotateAngle": 90 * side, "rotatingSpeed": 140,
                             "rotatingDelay": 0.4, "lerpType": "EaseInOutCubic"})
    p.path(smooth([(0, 4.6), (0, 10.0), (-1.4, 11.4), (-1.4, 12.8)]))
    p.coin(-2.0, 5.2)
    p.coin(2.0, 5.2)
    out.append(p)

    p = Pack("Windmill", "TileRose")
    p.obstacle(0, 7.0, 3.4, 0.35, moving=True,
               animator={"type": "ObjectRotator", "rotateAngle": 45, "rotatingSpeed": 90, "rotatingDelay": 0.2,
                         "lerpType": "Liner"})
    p.path(arc(0, 7.0, 2.6, -100, 100, 60))
    p.coin(0, 3.8)
    out.append(p)

    p = Pack("BreathingWalls", "TilePeach")
    for side in (-1, 1):
        p.obstacle(side * 2.4, 6.4, 2.4, 0.6, moving=True, scaler=True,
                   animator={"type": "ObjectScaler", "minScale": [0.3, 1, 1], "maxScale": [1.4, 1, 1],
                             "scaleTime": 0.8, "scaleDelay": 0.4, "lerpType": "EaseInOutQuad"})
    p.path(smooth([(0, 7.8), (0, 9.5), (-1.6, 11.0), (-1.6, 12.6)]))
    p.coin(0, 6.4)
    out.append(p)

    p = Pack("WallBankLeft", "TileLilac")
    p.obstacle(-1.0, 6.5, 4.0, 0.6)
    p.path([(-5.2, 9.0), (-5.2, 11.5)] + arc(-3.2, 11.5, 2.0, -90, 90, 24)[1:] + [(-1.2, 9.5)])
    p.coin(-5.2, 7.8)
    out.append(p)

    p = Pack("WallBankRight", "TileCoral")
    p.obstacle(1.0, 6.5, 4.0, 0.6)
    p.path([(5.2, 9.0), (5.2, 12.0)])
    p.path(smooth([(4.8, 12.4), (3.0, 13.2), (1.0, 13.2), (-0.5, 12.2)]))
    p.coin(5.2, 7.8)
    out.append(p)

    p = Pack("CoinGauntlet", "TileMint")
    p.obstacle(-1.3, 7.0, 0.8, 0.8)
    p.obstacle(1.3, 7.0, 0.8, 0.8)
    p.path([(0, 9.0), (0, 12.5)])
    for x, z in ((0, 5.5), (0, 7.0), (2.6, 8.0), (-2.6, 8.0)):
        p.coin(x, z)
    out.append(p)


    p = Pack("Slalom", "TileRose")
    for i, z in enumerate((6.0, 8.0, 10.0)):
        p.obstacle((1 if i % 2 == 0 else -1) * 1.7, z, 1.4, 0.5)
    p.path(smooth([(0, 4.5), (0, 5.5), (-1.0, 6.6), (1.0, 8.6), (-1.0, 10.6), (0, 11.6), (0, 12.6)]))
    p.coin(1.7, 7.0)
    out.append(p)

    p = Pack("LongSnake", "TilePeach")
    p.path(smooth([(0, 3.5), (0, 5.0), (3.5, 6.5), (3.5, 8.5), (-3.5, 10.0), (-3.5, 12.0), (0, 13.5), (2.0, 14.5)]))
    p.coin(3.5, 7.5)
    p.coin(-3.5, 11.0)
    out.append(p)

    p = Pack("Zipper", "TileLilac")
    for side in (-1, 1):
        p.path(smooth([(side * 2.6, 4.5), (side * 2.6, 7.0), (side * 0.4, 9.2)]))
    p.path([(0, 9.7), (0, 12.5)])
    p.coin(0, 6.0)
    out.append(p)
    return out


# ---- characters ---------------------------------------------------------------------------------

CHARACTER_COLOURS = {
    "Pebble": "#f5f5f5", "Cubby": "#ffb347", "Dotty": "#ff6f91", "Conehead": "#5aa9ff",
    "Ringo": "#ffd34d", "Starla": "#a98bff", "Beanie": "#4fd1a5", "Gemma": "#39c4ff",
}
CHARACTER_PRICES = [0, 200, 300, 400, 500, 750, 1000, 1500]


def characters():
    out = []
    for i, (name, _) in enumerate(CHARACTER_COLOURS.items()):
        out.append({"name": "Character_" + name, "components": [
            {"type": "MeshFilter", "sharedMesh": {"shape": "Character", "variant": i}},
            {"type": "MeshRenderer", "sharedMaterial": "Skin_" + name},
            {"type": "CharacterController", "characterName": name, "characterPrice": CHARACTER_PRICES[i],
             "meshFilters": ["/"], "meshRenders": ["/"]}]})
    return {"templates": out}


# ---- levels and environments --------------------------------------------------------------------

def gradient(i):
    """A pastel pair of its own for level i: the hue walks the colour circle by the golden angle, so
    neighbouring levels differ; both colours stay light, so every theme's floor reads against them."""
    import colorsys
    h = (i * 137.508) % 360 / 360.0
    top = colorsys.hls_to_rgb(h, 0.80, 0.75)
    bottom = colorsys.hls_to_rgb((h + 0.08) % 1.0, 0.93, 0.70)
    return ["#%02x%02x%02x" % tuple(int(round(c * 255)) for c in rgb) for rgb in (top, bottom)]


# In order of the solver's measure (the share of launches that clear a level's hardest pack at its
# weakest force), falling with a breather after a hard stretch; the first levels are won by most.
LEVELS = [
    ["Hairpin", "Spiral"],
    ["LongSnake", "Wave"],
    ["SCurve", "GentleCurve", "StraightRow"],
    ["Fork", "Diamond", "Windmill"],
    ["TwinArms", "Staircase", "BankShot"],
    ["Slalom", "Anchor", "Spiral"],
    ["Anchor", "Hairpin", "Wave"],
    ["Windmill", "Hairpin"],
    ["Slalom", "GentleCurve", "Spiral"],
    ["Ring", "TwinArms", "Wave", "StraightRow"],
    ["Delta", "Fork", "LongSnake"],
    ["CoinLine", "StraightRow", "Diamond"],
    ["SlidingGuard", "Fork", "Windmill"],
    ["Ring", "SCurve", "TwinArms"],
    ["SlidingGuard", "Slalom", "Wave", "TwinArms"],
    ["Fan", "Wave", "Staircase"],
    ["SlidingGates", "Delta", "Hairpin"],
    ["CoinLine", "Fan", "Ring", "SCurve"],
    ["PulsingWall", "Staircase", "Slalom"],
    ["WallBankLeft", "GentleCurve", "LongSnake"],
    ["CoinGauntlet", "Anchor", "Spiral"],
    ["Zipper", "SCurve", "Diamond"],
    ["WallBankRight", "Delta", "Windmill"],
    ["Zipper", "WallBankLeft", "Fork", "GentleCurve"],
    ["ObstacleGate", "Fan", "LongSnake"],
    ["SlidingGates", "PulsingWall", "CoinGauntlet", "Staircase"],
    ["Turnstile", "Ring", "Hairpin"],
    ["BreathingWalls", "Diamond", "BankShot"],
    ["ObstacleGate", "BreathingWalls", "Anchor", "Windmill"],
    ["ZigZagGate", "Zipper", "SlidingGuard", "LongSnake"],
    ["Turnstile", "BreathingWalls", "ZigZagGate", "Spiral"],
    ["WallBankRight", "Turnstile", "Delta"],
    ["StepBridge", "Diamond", "BankShot"],
    ["ZigZagGate", "StepBridge", "Spiral"],
    ["StepBridge", "WallBankLeft", "Slalom", "TwinArms"],
    ["GateCorridor", "Hairpin", "Wave"],
    ["Braid", "Diamond", "Fork"],
    ["StepBridge", "CoinLine", "Fork"],
    ["GateCorridor", "SlidingGates", "Zipper", "Delta"],
    ["Braid", "ZigZagGate", "ObstacleGate", "PulsingWall", "CoinGauntlet"],
]


def levels():
    out = []
    for i, names in enumerate(LEVELS):
        top, bottom = gradient(i)
        # The force range rises over the first levels and then holds.
        low = 80 + 2 * min(i, 8)
        out.append({"levelNumber": i + 1, "minDominoFallingForce": low, "maxDominoFallingForce": low + 24,
                    "backgroundTopColor": top, "backgroundBottomColor": bottom,
                    "listDominoPackTemplate": ["template:" + n for n in names]})
    return {"levels": out}


def environments():
    out = []
    for theme in THEMES:
        out.append({"environmentType": theme,
                    "groundTopMesh": {"shape": "Floor", "variant": FLOOR_PATTERNS[theme]},
                    "groundTopMaterial": "GroundTop_" + theme,
                    "groundBottomMesh": {"shape": "RoundedCube", "size": [13.6, 0.5, 32.6], "radius": 0.2},
                    "groundBottomMaterial": "GroundBottom_" + theme,
                    "wallMesh": {"shape": "WallStrip", "size": [0.5, 1.2, 32], "radius": 0.2},
                    "wallMaterial": "Wall_" + theme})
    return {"environments": out}


# ---- the environment panel ----------------------------------------------------------------------

THEME_PRICES = {"GREEN": 0, "BLUE": 500, "GRAY": 500, "YELLOW": 500, "RED": 500}


def environment_panel():
    """The home screen's list of themes. Each cell shows its theme as a small field in the theme's
    own floor, edge and wall colours. Its children are the select control first, then the lock
    panel and the unlock button: the lock panel's place among them decides what it covers."""
    cells = []
    for theme, (top, bottom, wall) in THEMES.items():
        price = THEME_PRICES[theme]
        cells.append({
            "name": "environmentItem_" + theme, "size": [620, 170],
            "components": [{"type": "EnvironmentItemController", "environmentType": theme, "unlockPrice": price,
                            "lockPanelTrans": "lockPanel_" + theme, "unlockBtnTrans": "unlockBtn_" + theme,
                            "lockPanel": "lockPanel_" + theme, "unlockPriceTxt": "unlockPriceTxt_" + theme}],
            "children": [
                {"name": "environmentSelectBtn_" + theme, "anchor": "stretch",
                 "button": {"onClick": ["EnvironmentItemController.SelectBtn"]},
                 "image": {"color": "$paper", "radius": 40,
                           "shadow": {"offset": [0, -8], "blur": 16, "color": "$shadow"}},
                 "children": [
                     {"name": "preview_" + theme, "anchor": "left", "pos": [22, 0], "size": [180, 126],
                      "image": {"color": wall, "radius": 26,
                                "shadow": {"offset": [0, -3], "blur": 6, "color": "$shadowSoft"}},
                      "children": [
                          {"name": "previewEdge_" + theme, "anchor": "stretch", "pos": [0, -4], "size": [-26, -34],
                           "image": {"color": bottom, "radius": 16}},
                          {"name": "previewFloor_" + theme, "anchor": "stretch", "pos": [0, 2], "size": [-26, -40],
                           "image": {"color": top, "radius": 14}},
                          {"name": "previewTile1_" + theme, "anchor": "center", "pos": [-34, 4], "size": [12, 40],
                           "image": {"color": "#ff7f6e", "radius": 4}},
                          {"name": "previewTile2_" + theme, "anchor": "center", "pos": [-6, 4], "size": [12, 40],
                           "image": {"color": "#5aa9ff", "radius": 4}},
                          {"name": "previewTile3_" + theme, "anchor": "center", "pos": [22, 4], "size": [12, 40],
                           "image": {"color": "#ffcc3d", "radius": 4}}]},
                     {"name": "themeName_" + theme, "anchor": "left", "pos": [222, 0], "size": [160, 64],
                      "text": {"text": theme, "size": 36, "bold": True, "align": "left", "color": "$ink"}},
                     {"name": "playIcon_" + theme, "anchor": "right", "pos": [-34, 0], "size": [84, 84],
                      "image": {"gradient": ["$accent", "$accentDeep"], "radius": 42},
                      "children": [{"name": "playGlyph_" + theme, "anchor": "center", "pos": [4, 0], "size": [44, 44],
                                    "image": {"sprite": "play", "color": "$paper"}}]}]},
                {"name": "lockPanel_" + theme, "anchor": "stretch", "image": {"color": "#0B0D2A8C", "radius": 40},
                 "children": [{"name": "lockIcon_" + theme, "anchor": "left", "pos": [82, 0], "size": [60, 60],
                               "image": {"sprite": "lock", "color": "$paper"}}]},
                {"name": "unlockBtn_" + theme, "anchor": "right", "pos": [-22, 0], "size": [200, 92],
                 "button": {"onClick": ["EnvironmentItemController.UnlockBtn"]},
                 "image": {"gradient": ["$gold", "$goldDeep"], "radius": 46,
                           "shadow": {"offset": [0, -6], "blur": 12, "color": "$shadow"}},
                 "children": [
                     {"name": "unlockIcon_" + theme, "anchor": "left", "pos": [16, 0], "size": [56, 56],
                      "image": {"sprite": "coin", "color": "$ink"}},
                     {"name": "unlockPriceTxt_" + theme, "anchor": "right", "pos": [-20, 0], "size": [118, 60],
                      "text": {"text": str(price), "size": 40, "bold": True, "align": "right", "color": "$ink"}}]}]})
    return {
        "palette": "palette.json",
        "root": {
            "name": "EnvironmentView", "anchor": "stretch", "active": False,
            "components": [{"type": "EnvironmentViewController", "itemsScrollViewTrans": "itemsScrollViewTrans"}],
            "children": [
                # Below the home screen's top bar, so the balance stays readable while buying.
                {"name": "environmentDim", "anchor": "stretch", "pos": [0, -70], "size": [0, -140],
                 "image": {"color": "#0B0D2A80"}},
                # What slides in: the title, the close button and the list of cells.
                {"name": "itemsScrollViewTrans", "anchor": "center", "pos": [0, 1200], "size": [660, 1080],
                 "children": [
                     {"name": "environmentTitle", "anchor": "stretchTop", "pos": [0, -8], "size": [-200, 80],
                      "text": {"text": "CHOOSE A THEME", "size": 44, "bold": True, "color": "$paper",
                               "shadow": {"offset": [0, -4], "color": "$shadow"}}},
                     {"name": "closeEnvironmentViewBtn", "anchor": "topRight", "pos": [-12, -4], "size": [88, 88],
                      "button": {"onClick": ["EnvironmentViewController.CloseEnvironmentViewBtn"]}, "image": {"color": "$paper", "radius": 44,
                                              "shadow": {"offset": [0, -6], "blur": 12, "color": "$shadow"}},
                      "children": [{"name": "closeIcon", "anchor": "center", "size": [40, 40],
                                    "image": {"sprite": "close", "color": "$ink"}}]},
                     {"name": "environmentItemScroll", "anchor": "stretchBottom", "size": [0, 970],
                      "scroll": {"content": "environmentItemContent", "horizontal": False, "vertical": True},
                      "children": [
                          {"name": "environmentItemContent", "anchor": "stretchTop", "size": [0, 0],
                           "grid": {"cellSize": [620, 170], "spacing": [0, 22], "padding": [20, 20, 12, 12],
                                    "constraint": "columns", "count": 1},
                           "children": cells}]}]}]}}


def write(name, data):
    path = os.path.join(CONTENT, name)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("materials.json", materials())
    write("effects.json", effects())
    ps = packs()
    write("packs.json", {"templates": [p.template() for p in ps]})
    write("characters.json", characters())
    write("levels.json", levels())
    write("environments.json", environments())
    write("screens/environment.json", environment_panel())
    print("packs: %d, tiles: %d" % (len(ps), sum(c["name"].startswith("Tile") for p in ps for c in p.children)))


if __name__ == "__main__":
    main()
