/*
 * Projects points with CameraView and checks that its CPU conversions agree with each other and
 * with the matrix used for drawing. The parameterised cases each pair a camera with a world point:
 * one test sends the point to the screen and back, the other compares it with the pixel worked out
 * from ViewProjectionMatrix. The plain tests then pin the absolute conventions, because an error
 * made the same way in both directions would cancel out in a round trip.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraView.h"

using namespace platform;

namespace {

// The rotation is built with world y as up, so target must differ from position and must not lie
// straight above or below it.
CameraView Looking(const glm::vec3& position, const glm::vec3& target, float fov = 60.0f) {
  CameraView c;
  c.position = position;
  c.rotation = glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0));
  c.fieldOfView = fov;
  c.viewport = {0, 0, 540, 960};
  return c;
}

struct RoundTripCase {
  const char* name;
  CameraView camera;
  glm::vec3 world;
};

class CameraRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldToScreenToWorldComesBack) {
  const RoundTripCase& c = GetParam();
  const glm::vec3 screen = c.camera.WorldToScreenPoint(c.world);
  const glm::vec3 back = c.camera.ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, c.world.x, 1e-3f);
  EXPECT_NEAR(back.y, c.world.y, 1e-3f);
  EXPECT_NEAR(back.z, c.world.z, 1e-3f);
}

TEST_P(CameraRoundTrip, ScreenPointAgreesWithTheMatricesTheGpuUses) {
  // The pointer and the picture must agree: the CPU projection and the GL matrices give one pixel.
  const RoundTripCase& c = GetParam();
  const glm::vec4 clip = c.camera.ViewProjectionMatrix() * glm::vec4(c.world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps ndc from -1..1 to 0..1 and then into the viewport. In the viewport at (100, 50) of size
  // 300x200, ndc (0, 0) gives pixel (250, 150).
  const glm::vec2 pixel(c.camera.viewport.x + (ndc.x * 0.5f + 0.5f) * c.camera.viewport.z,
                        c.camera.viewport.y + (ndc.y * 0.5f + 0.5f) * c.camera.viewport.w);
  const glm::vec3 screen = c.camera.WorldToScreenPoint(c.world);
  EXPECT_NEAR(screen.x, pixel.x, 0.05f);
  EXPECT_NEAR(screen.y, pixel.y, 0.05f);
  EXPECT_GT(clip.w, 0.0f) << "the point is in front of the camera";
}

CameraView Orthographic() {
  CameraView c = Looking({0, 5, -5}, {0, 0, 0});
  c.orthographic = true;
  c.orthographicSize = 4.0f;
  return c;
}

// The origin is off zero and the shape is landscape, so a conversion that dropped the offset or
// kept the portrait aspect would show up against the matrices.
CameraView OffsetViewport() {
  CameraView c = Looking({1, 2, -3}, {0, 0, 4}, 45.0f);
  c.viewport = {100, 50, 300, 200};
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(RoundTripCase{"field", Looking({0, 12.5f, -10.5f}, {0, 0, 8}), {3, 0, 15}},
                      RoundTripCase{"piece", Looking({0, 12.5f, -10.5f}, {0, 0, 8}), {0, 0, 0}},
                      RoundTripCase{"side", Looking({8, 3, 2}, {0, 0, 2}), {-1, 1.5f, 3}},
                      RoundTripCase{"ortho", Orthographic(), {2, -1, 1}},
                      RoundTripCase{"viewport", OffsetViewport(), {-0.5f, 0.2f, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraView, ScreenAxesAreRightAndUpFromTheBottomLeft) {
  const CameraView c = Looking({0, 0, 0}, {0, 0, 10});
  const glm::vec3 centre = c.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f) << "depth is the distance along the camera's forward axis";
  // The camera's right (+x when looking along +z) is the screen's right; world up is screen up.
  EXPECT_GT(c.WorldToScreenPoint({1, 0, 10}).x, centre.x);
  EXPECT_GT(c.WorldToScreenPoint({0, 1, 10}).y, centre.y);
  // 60 degrees high: the top edge of the screen at depth 10 is 10 * tan(30 degrees) above the axis.
  EXPECT_NEAR(c.WorldToScreenPoint({0, 10.0f * std::tan(glm::radians(30.0f)), 10}).y, 960.0f, 1e-2f);
  EXPECT_LT(c.WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
}

TEST(CameraView, ScreenPointAtDepthLiesOnThePlaneThatFarInFront) {
  const CameraView c = Looking({0, 12.5f, -10.5f}, {0, 0, 8});
  // Depth is measured along the forward axis and not along the pixel's ray. At the corner (540,
  // 960) the point is about 12.0 units from the camera, yet its dot product with forward is still
  // 10.
  for (const glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(540, 960), glm::vec2(123, 800)}) {
    const glm::vec3 p = c.ScreenToWorldPoint({pixel, 10.0f});
    EXPECT_NEAR(glm::dot(p - c.position, c.forward()), 10.0f, 1e-3f);
  }
  const Ray ray = c.ScreenPointToRay({270, 480});
  EXPECT_NEAR(glm::dot(ray.direction, c.forward()), 1.0f, 1e-5f);
}

}  // namespace
