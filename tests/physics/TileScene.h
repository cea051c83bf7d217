#pragma once
// A floor and rows of standing tiles, sized as the content lays them out, for the physics tests.
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace physics_test {

using platform::BodyDef;
using platform::BodyId;
using platform::PhysicsWorld;
using platform::Pose;
using platform::ShapeType;
using platform::Vector3;

// 0.1 thick along the row, 1 tall, 0.5 wide; spaced closer than their height so that a falling
// tile reaches the next one.
constexpr Vector3 kTileHalfExtents{0.05f, 0.5f, 0.25f};
constexpr float kTileHeight = 2 * kTileHalfExtents.y;
constexpr float kTileSpacing = 0.5f;
constexpr float kTileMass = 5.0f;

inline BodyId AddFloor(PhysicsWorld& world, int layer = 0) {
  BodyDef floor;
  floor.halfExtents = {200, 0.5f, 20};
  floor.kinematic = true;
  floor.layer = layer;
  floor.pose.position = {0, -0.5f, 0};  // top at y = 0
  return world.CreateBody(floor);
}

/// A standing tile: kinematic trigger volume. `pivotAtBase` puts the body's origin at the tile's
/// foot (the box centre half a height above it); otherwise the origin is the box centre.
inline BodyDef StandingTile(const Vector3& foot, bool pivotAtBase = true, int layer = 0) {
  BodyDef tile;
  tile.halfExtents = kTileHalfExtents;
  tile.mass = kTileMass;
  tile.kinematic = true;
  tile.trigger = true;
  tile.layer = layer;
  if (pivotAtBase) {
    tile.center = {0, kTileHalfExtents.y, 0};
    tile.pose.position = foot;
  } else {
    tile.pose.position = foot + Vector3(0, kTileHalfExtents.y, 0);
  }
  return tile;
}

inline std::vector<BodyId> AddTileRow(PhysicsWorld& world, int count, bool pivotAtBase = true, float x0 = 0) {
  std::vector<BodyId> tiles;
  for (int i = 0; i < count; ++i)
    tiles.push_back(world.CreateBody(StandingTile({x0 + static_cast<float>(i) * kTileSpacing, 0, 0}, pivotAtBase)));
  return tiles;
}

/// The game's push of a tile: freed into a dynamic solid, then `force` along the horizontal
/// direction, applied two tile heights above the tile's position, for one step.
inline void FreeAndPush(PhysicsWorld& world, BodyId tile, const Vector3& direction, float force) {
  world.SetMode(tile, /*kinematic=*/false, /*trigger=*/false);
  const Vector3 position = world.GetPose(tile).position;
  world.ApplyForceAtPoint(tile, platform::Normalize(direction) * force, position + Vector3(0, 2 * kTileHeight, 0));
}

/// Degrees between the tile's up axis and world up.
inline float TiltDegrees(const PhysicsWorld& world, BodyId tile) {
  const Vector3 up = world.GetPose(tile).rotation * Vector3(0, 1, 0);
  return std::acos(std::fmin(1.0f, std::fmax(-1.0f, up.y))) * 57.29578f;
}

}  // namespace physics_test
