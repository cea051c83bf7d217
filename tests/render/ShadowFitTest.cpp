#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ShadowFit.h"

using namespace platform;

namespace {

CameraView FieldCamera() {
  CameraView c;
  c.position = {0, 12.5f, -10.5f};
  c.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, 0, 8) - c.position), glm::vec3(0, 1, 0));
  c.viewport = {0, 0, 540, 960};
  return c;
}

const glm::vec3 kSun = glm::normalize(glm::vec3(-0.45f, -1.0f, 0.6f));
const Bounds kField = Bounds::FromMinMax({-7.5f, -0.5f, -8}, {7.5f, 1.5f, 24});

glm::vec3 MapPoint(const ShadowFit& fit, const glm::vec3& world) {
  const glm::vec4 clip = fit.viewProjection * glm::vec4(world, 1.0f);
  return glm::vec3(clip) / clip.w;
}

TEST(ShadowFit, EveryCasterThatShadesAVisiblePointLandsInTheMap) {
  const CameraView camera = FieldCamera();
  const ShadowFit fit = FitShadow(camera, kSun, kField, 60.0f, 2048);
  int checked = 0;
  for (const glm::vec2 pixel : {glm::vec2(270, 480), glm::vec2(5, 5), glm::vec2(535, 5), glm::vec2(100, 700)}) {
    // The floor point seen at this pixel, and casters up the sun's ray from it, even out of view.
    const Ray ray = camera.ScreenPointToRay(pixel);
    const glm::vec3 floor = ray.origin + ray.direction * ((-0.5f - ray.origin.y) / ray.direction.y);
    for (float up : {0.0f, 1.0f, 2.0f}) {
      const glm::vec3 caster = floor - kSun * up;
      if (!kField.Contains(caster)) continue;  // only what lies in the casters' box can cast
      const glm::vec3 m = MapPoint(fit, caster);
      ++checked;
      EXPECT_LE(std::fabs(m.x), 1.0f) << "pixel " << pixel.x << "," << pixel.y << " up " << up;
      EXPECT_LE(std::fabs(m.y), 1.0f) << "pixel " << pixel.x << "," << pixel.y << " up " << up;
      EXPECT_LE(std::fabs(m.z), 1.0f) << "inside the depth range";
    }
  }
  EXPECT_GE(checked, 8);
  // A caster nearer to the sun than the one it shades writes a smaller depth.
  EXPECT_LT(MapPoint(fit, glm::vec3(0, 0, 0) - kSun).z, MapPoint(fit, glm::vec3(0, 0, 0)).z);
  EXPECT_GT(fit.texelWorldSize, 0.0f);
  EXPECT_LT(fit.texelWorldSize, 0.05f) << "fine enough for 0.1-unit tiles";
}

TEST(ShadowFit, SmallCameraMovesShiftTheMapByWholeTexels) {
  // Shadow edges of still objects must not crawl while the camera follows the piece.
  const ShadowFit a = FitShadow(FieldCamera(), kSun, kField, 30.0f, 2048);
  CameraView moved = FieldCamera();
  moved.position += glm::vec3(0.013f, 0, 0.21f);
  const ShadowFit b = FitShadow(moved, kSun, kField, 30.0f, 2048);
  ASSERT_FLOAT_EQ(a.texelWorldSize, b.texelWorldSize);
  for (const glm::vec3 p : {glm::vec3(1, 0, 3), glm::vec3(-4, 0.5f, 12)}) {
    const glm::vec2 ta = (glm::vec2(MapPoint(a, p)) * 0.5f + 0.5f) * 2048.0f;
    const glm::vec2 tb = (glm::vec2(MapPoint(b, p)) * 0.5f + 0.5f) * 2048.0f;
    const glm::vec2 shift = ta - tb;
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f);
  }
}

}  // namespace
