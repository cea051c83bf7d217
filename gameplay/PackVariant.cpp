#include "gameplay/PackVariant.h"

#include <cmath>
#include <vector>

#include "gameplay/DominoTileController.h"
#include "gameplay/LevelObjectAnimators.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Tarquel {

namespace {

// sin and cos of -15..15 degrees in steps of 5, written out so that no library's rounding enters.
struct SinCos {
  int degrees;
  float s, c;
};
constexpr SinCos kTurns[] = {{-15, -0.258819f, 0.965926f}, {-10, -0.173648f, 0.984808f}, {-5, -0.0871557f, 0.996195f},
                             {0, 0.0f, 1.0f},             {5, 0.0871557f, 0.996195f},    {10, 0.173648f, 0.984808f},
                             {15, 0.258819f, 0.965926f}};

const SinCos* Turn(int degrees) {
  for (const SinCos& t : kTurns)
    if (t.degrees == degrees) return &t;
  return nullptr;
}

// The layout change as a map of the pack's floor plane; heights stay.
struct Layout {
  bool mirror;
  float scale;
  SinCos turn;
  float middleZ;

  platform::Vector3 Point(platform::Vector3 p) const {
    if (mirror) p.x = -p.x;
    const float x = p.x * scale, z = (p.z - middleZ) * scale;
    // The same turn as a y rotation of `turn.degrees`: +z goes towards +x.
    return {x * turn.c + z * turn.s, p.y, -x * turn.s + z * turn.c + middleZ};
  }
  platform::Quaternion Rotation(platform::Quaternion q) const {
    // Mirroring across the x = 0 plane keeps turns about x and reverses those about y and z.
    if (mirror) q = platform::Quaternion(q.w, q.x, -q.y, -q.z);
    // Half-angle of the turn from its sine and cosine, without a library call.
    const float halfC = std::sqrt((1 + turn.c) * 0.5f);
    const float halfS = turn.degrees == 0 ? 0.0f : turn.s / (2 * halfC);
    return platform::Quaternion(halfC, 0, halfS, 0) * q;
  }
};

}  // namespace

std::string PackVariantDef::Name() const {
  if (IsIdentity()) return templateName;
  return templateName + "~m" + (mirror ? "1" : "0") + "s" + std::to_string(spacing) + "r" + std::to_string(rotation);
}

bool PackVariantDef::IsValid() const { return spacing >= 100 && spacing <= 130 && Turn(rotation) != nullptr; }

platform::GameObject* FindOrMakePackVariant(platform::Runtime& runtime, const PackVariantDef& def) {
  const std::string name = def.Name();
  if (platform::GameObject* made = platform::FindTemplate(runtime, name)) return made;
  platform::GameObject* base = platform::FindTemplate(runtime, def.templateName);
  if (base == nullptr || !def.IsValid()) return nullptr;

  platform::GameObject& copy = runtime.Instantiate(*base, nullptr, &runtime.templates());
  copy.SetName(name);
  float sumZ = 0;
  int tiles = 0;
  for (const auto& child : copy.children())
    if (child->GetComponent<DominoTileController>() != nullptr) {
      sumZ += child->transform().localPosition().z;
      ++tiles;
    }
  const Layout layout{def.mirror, static_cast<float>(def.spacing) / 100.0f, *Turn(def.rotation),
                      tiles > 0 ? sumZ / static_cast<float>(tiles) : 0.0f};

  for (const auto& child : copy.children()) {
    platform::Transform& t = child->transform();
    const platform::Vector3 before = t.localPosition();
    t.SetLocalPose(layout.Point(before), layout.Rotation(t.localRotation()), t.localScale());
    // A slider's ends are world x values along its own row: they follow the block, and a mirrored
    // slider first heads for the mirror image of its first end.
    if (auto* mover = child->GetComponent<ObjectMover>()) {
      float a = layout.Point({mover->limitLeftXAxis, before.y, before.z}).x;
      float b = layout.Point({mover->limitRightXAxis, before.y, before.z}).x;
      mover->limitLeftXAxis = a;
      mover->limitRightXAxis = b;
    }
    if (auto* rotator = child->GetComponent<ObjectRotator>(); rotator != nullptr && def.mirror)
      rotator->rotateAngle = -rotator->rotateAngle;
  }
  return &copy;
}

}  // namespace Tarquel
