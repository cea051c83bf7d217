// Draws small scenes in a real GL context (Xvfb's software GL in CI) and reads the pixels back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

// A decoder of our own in this file, so that the check does not go through the code it checks.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

using namespace platform;

namespace {

// The two ends differ clearly in each of red, green and blue, so a gradient drawn upside down
// cannot pass.
constexpr Color kTop{0.2f, 0.4f, 0.9f, 1};
constexpr Color kBottom{0.95f, 0.8f, 0.3f, 1};
constexpr Color kRed{0.9f, 0.15f, 0.1f, 1};

// Rows count from the top here, while screen points count from the bottom, so callers flip y
// first. The result runs from 0 to 1.
glm::vec3 Rgb(const Image& image, int x, int yFromTop) { return glm::vec3(image.At(x, yFromTop)) / 255.0f; }

// Uses the Rec. 709 weights on the stored channel values with no gamma step, which is enough to
// tell brighter from darker.
float Luminance(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowDef def;
    def.title = "render test";
    def.vsync = false;
    // A machine without a display or GL 3.3 skips the test, but a renderer that fails on a working
    // window is a failure. After a skip TearDown still runs, and resetting the null pointers does
    // nothing.
    auto w = Window::Create(def);
    if (!w) GTEST_SKIP() << "no window or no GL 3.3 here: " << w.error().message;
    window_ = std::move(*w);
    auto r = Renderer::Create();
    ASSERT_TRUE(r) << r.error().message;
    renderer_ = std::move(*r);
    size_ = window_->drawableSize();
    background_ = Material::Create(ShaderKind::Background);
    background_->SetColor("_TopColor", kTop);
    background_->SetColor("_BottomColor", kBottom);
  }
  // The window goes last because GL objects have to be released while their context still exists.
  void TearDown() override {
    renderer_.reset();
    meshes_ = {};
    window_.reset();
  }

  // Level camera on a box standing on a small floor: the floor does not reach the screen's lower
  // edge, so the gradient shows there.
  SceneView View() const {
    // With no rotation set the camera looks along +z. The light travels towards -x, down and
    // slightly along +z, so it comes from the right, from above and from the camera's side. The
    // view holds a plain pointer to background_, which must outlive it.
    SceneView v;
    v.camera.viewport = {0, 0, size_.x, size_.y};
    v.camera.position = {0, 1.0f, -6};
    v.background = background_.get();
    v.light.direction = glm::normalize(glm::vec3(-1.0f, -0.6f, 0.3f));
    v.light.shadowStrength = 0.8f;
    return v;
  }
  // The floor is 0.2 thick and centred at y = -0.6, so its top is at -0.5, exactly where the unit
  // box ends. The final false keeps the floor out of the shadow pass.
  void SubmitBoxOnFloor(const Material& box, const Material& floor) {
    renderer_->Submit(*meshes_.Get({MeshShape::Box, {4, 0.2f, 4}}), floor,
                      glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.6f, 0)), false);
    renderer_->Submit(*meshes_.Get({MeshShape::Box, glm::vec3(1)}), box, BoxPose());
  }
  // A turn of 45 degrees puts an edge towards the camera, so that two side faces are visible at
  // once.
  static glm::mat4 BoxPose() { return glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0)); }
  glm::vec3 At(const Image& image, const SceneView& v, const glm::vec3& world) const {
    const glm::vec3 s = v.camera.WorldToScreenPoint(world);
    // Screen y counts up from the bottom and image rows count down from the top. In a picture 100
    // pixels high, y = 30.6 falls in row 100 - 1 - 30 = 69. The world point has to project inside
    // the window.
    return Rgb(image, static_cast<int>(s.x), size_.y - 1 - static_cast<int>(s.y));
  }
  // Draws what has been submitted since the last Render, so a scene must be submitted again before
  // each call. The pixels come from framebuffer 0, which is the window's own.
  Image Draw(const SceneView& v) {
    const Status s = renderer_->Render(v, size_);
    EXPECT_TRUE(s) << (s ? "" : s.error().message);
    return CaptureFramebuffer(0, size_);
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  MeshLibrary meshes_;
  MaterialPtr background_;
  glm::ivec2 size_{0};
};

TEST_F(RenderTest, LitBoxOnAFloorBeforeTheGradient) {
  const SceneView v = View();
  const MaterialPtr red = Material::Create(ShaderKind::Lit, kRed);
  const MaterialPtr floor = Material::Create(ShaderKind::Lit, {0.9f, 0.9f, 0.9f, 1});
  SubmitBoxOnFloor(*red, *floor);
  const Image image = Draw(v);
  ASSERT_EQ(image.width, size_.x);
  ASSERT_EQ(image.height, size_.y);

  // The columns lie near both sides and in the middle because the gradient must not vary with x.
  // The rows are one pixel in from the top and bottom, close enough to the end colours for the
  // small tolerance.
  for (int x : {2, size_.x / 2, size_.x - 3}) {
    const glm::vec3 top = Rgb(image, x, 1), bottom = Rgb(image, x, size_.y - 2);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(top[c], kTop.ToVec4()[c], 3.0f / 255.0f) << "top row, x " << x;
      EXPECT_NEAR(bottom[c], kBottom.ToVec4()[c], 3.0f / 255.0f) << "bottom row, x " << x;
    }
  }

  // The box's faces towards the camera: +x turned to face the light, -x turned away from it.
  const glm::vec3 centre = At(image, v, {0, 0, 0});
  // Both points sit just inside a face that ends at 0.5. After the turn the +x face has normal
  // (0.71, 0, -0.71), and its dot product with the direction back to the light is about 0.76. For
  // the other face it is about -0.41, so that face gets no direct light.
  const glm::vec3 lit = At(image, v, glm::vec3(BoxPose() * glm::vec4(0.48f, 0.1f, 0, 1)));
  const glm::vec3 dark = At(image, v, glm::vec3(BoxPose() * glm::vec4(0, 0.1f, -0.48f, 1)));
  for (const glm::vec3& c : {centre, lit, dark}) {
    EXPECT_GT(c.r, 2.0f * c.g) << "red where the box is";
    EXPECT_GT(c.r, 2.0f * c.b);
  }
  EXPECT_GT(Luminance(lit), Luminance(dark) + 0.05f) << "the side facing the light is brighter";

  // The box throws its shadow along the light, towards -x, onto the floor.
  const glm::vec3 shaded = At(image, v, {-1.3f, -0.5f, 0.0f});
  const glm::vec3 sunny = At(image, v, {1.3f, -0.5f, 0.0f});
  EXPECT_LT(Luminance(shaded), Luminance(sunny) - 0.1f);

  const RenderStats& st = renderer_->stats();
  EXPECT_EQ(st.instances, 2);
  EXPECT_GT(st.triangles, 0);
  EXPECT_EQ(st.shadowDrawCalls, 1) << "only the box casts";
}

TEST_F(RenderTest, ShadowMapIsKeptWhileNothingMovesAndRedrawnWhenACasterMoves) {
  const SceneView v = View();
  const MaterialPtr red = Material::Create(ShaderKind::Lit, kRed);
  const MaterialPtr floor = Material::Create(ShaderKind::Lit, {0.9f, 0.9f, 0.9f, 1});
  const glm::vec3 shadowSpot{-1.3f, -0.5f, 0.0f}, sunnySpot{1.3f, -0.5f, 0.0f};
  // The box is the only caster, so its pose alone decides whether the map can be kept. Each new
  // pose appears twice in the table: the first frame has to draw the map and the second has to
  // reuse it.
  struct Frame {
    const char* what;
    glm::mat4 box;
    bool reused;
  };
  const Frame frames[] = {
      {"first frame", BoxPose(), false},
      {"same scene again", BoxPose(), true},
      {"the box moved", glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 0.3f)) * BoxPose(), false},
      {"still where it moved", glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 0.3f)) * BoxPose(), true},
  };
  for (const Frame& f : frames) {
    // The scene is submitted anew each frame even when nothing moved, so reuse has to come from
    // comparing the casters and not from an absence of submissions.
    renderer_->Submit(*meshes_.Get({MeshShape::Box, {4, 0.2f, 4}}), *floor,
                      glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.6f, 0)), false);
    renderer_->Submit(*meshes_.Get({MeshShape::Box, glm::vec3(1)}), *red, f.box);
    const Image image = Draw(v);
    EXPECT_EQ(renderer_->stats().shadowMapReused, f.reused) << f.what;
    EXPECT_EQ(renderer_->stats().shadowDrawCalls, f.reused ? 0 : 1) << f.what;
    // A kept map still throws the shadow.
    EXPECT_LT(Luminance(At(image, v, shadowSpot)), Luminance(At(image, v, sunnySpot)) - 0.1f) << f.what;
  }
}

TEST_F(RenderTest, WhatLiesOutsideTheViewIsCulled) {
  SceneView v = View();
  const MeshPtr cube = meshes_.Get({MeshShape::Box, glm::vec3(1)});
  const MaterialPtr green = Material::Create(ShaderKind::Lit, {0.1f, 0.8f, 0.2f, 1});
  struct Place {
    glm::vec3 at;
    bool seen;
  };
  // The hidden cubes lie behind the camera, far to the right, far above and far to the left, so
  // four of the six must be culled. The cube at x = 1.5 guards against culling too eagerly.
  const Place places[] = {{{0, 0, 0}, true},     {{0, 0, -20}, false}, {{30, 0, 0}, false},
                          {{0, 25, 0}, false},   {{-30, 0, 0}, false},  {{1.5f, 0, 0}, true}};
  int expectedCulled = 0;
  for (const Place& p : places) {
    // Shadows are off, so no cube has a part in the shadow pass and the counts concern the
    // camera's view alone.
    renderer_->Submit(*cube, *green, glm::translate(glm::mat4(1.0f), p.at), false);
    expectedCulled += p.seen ? 0 : 1;
  }
  const Image image = Draw(v);
  // Instances counts what was submitted, including the cubes that were then culled.
  EXPECT_EQ(renderer_->stats().instances, 6);
  EXPECT_EQ(renderer_->stats().culled, expectedCulled);
  const glm::vec3 front = At(image, v, {0, 0, -0.5f}), side = At(image, v, {1.5f, 0, -0.5f});
  EXPECT_GT(front.g, front.r + 0.2f) << "the cube in view is drawn";
  EXPECT_GT(side.g, side.r + 0.2f) << "one at the edge of the view is drawn";
}

TEST_F(RenderTest, CaptureWritesAPngOfTheWindowsSize) {
  const SceneView v = View();
  const MaterialPtr red = Material::Create(ShaderKind::Lit, kRed);
  SubmitBoxOnFloor(*red, *red);
  const Image image = Draw(v);
  const std::string path = (std::filesystem::temp_directory_path() / "render_test_capture.png").string();
  ASSERT_TRUE(WritePng(image, path));
  int w = 0, h = 0, channels = 0;
  // The final 0 asks for the channels as stored in the file. Any other number would convert the
  // pixels, and the check for 3 channels would prove nothing.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 0);
  ASSERT_NE(data, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, size_.x);
  EXPECT_EQ(h, size_.y);
  EXPECT_EQ(channels, 3) << "24-bit RGB";
  // Lossless and top row first: the decoded pixels are the captured ones.
  for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(w / 2, h / 2), glm::ivec2(w - 1, h - 1)}) {
    // Rows are stored one after another with three bytes per pixel. With a width of 100, pixel (2,
    // 1) starts at (1 * 100 + 2) * 3 = 306.
    const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 3;
    EXPECT_EQ(glm::u8vec3(data[i], data[i + 1], data[i + 2]), image.At(p.x, p.y));
  }
  stbi_image_free(data);
  std::filesystem::remove(path);
  // The folder does not exist, so the file cannot be opened and the result has to say so.
  EXPECT_FALSE(WritePng(image, "/nonexistent-folder/x.png")) << "a failed write is reported";
}

TEST_F(RenderTest, InstancesOfOneMeshShareADrawCallAndKeepTheirOwnColours) {
  SceneView v = View();
  v.camera.position = {0, 0.0f, -8};
  const MeshPtr cube = meshes_.Get({MeshShape::Box, glm::vec3(1)});
  const MaterialPtr shared = Material::Create(ShaderKind::Lit, {0.1f, 0.8f, 0.2f, 1});
  // The left cube wears a per-object copy of the material with another colour.
  const MaterialPtr own = std::make_shared<Material>(*shared);
  // Only the colour differs between the two materials. It has to travel with each instance,
  // because a colour set once per draw would either split the batch or paint both cubes alike.
  own->SetColor({0.1f, 0.2f, 0.9f, 1});
  renderer_->Submit(*cube, *own, glm::translate(glm::mat4(1.0f), glm::vec3(-1.5f, 0, 0)));
  renderer_->Submit(*cube, *shared, glm::translate(glm::mat4(1.0f), glm::vec3(1.5f, 0, 0)));
  // With the two cubes in view this makes 300. The first of these is at z = -20, well behind the
  // camera at z = -8, and the others lie further back.
  for (int i = 0; i < 298; ++i)  // out of sight behind the camera: culled, so still one draw
    renderer_->Submit(*cube, *shared, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -20 - i)));
  const Image image = Draw(v);
  const RenderStats& st = renderer_->stats();
  EXPECT_EQ(st.instances, 300);
  // The drawCalls figure includes the shadow pass, so that part is taken off before counting the
  // draws of the picture.
  EXPECT_EQ(st.drawCalls - st.shadowDrawCalls, 2) << "the background and one draw for 300 cubes";
  EXPECT_EQ(st.shadowDrawCalls, 1);
  const glm::vec3 left = At(image, v, {-1.5f, 0, -0.5f}), right = At(image, v, {1.5f, 0, -0.5f});
  EXPECT_GT(left.b, left.g + 0.2f) << "blue copy";
  EXPECT_GT(right.g, right.b + 0.2f) << "green asset";
}

TEST_F(RenderTest, RenderToTextureGivesAPictureOfTheTargetsSize) {
  auto target = RenderTarget::Create({96, 128}, 4, true);
  ASSERT_TRUE(target) << target.error().message;
  SceneView v = View();
  // The viewport must be the target's size and not the window's, or the projection would have the
  // wrong aspect and the sphere would miss the middle.
  v.camera.viewport = {0, 0, 96, 128};
  v.camera.position = {0, 0, -3};
  const MaterialPtr red = Material::Create(ShaderKind::Lit, kRed);
  renderer_->Submit(*meshes_.Get({MeshShape::Sphere, glm::vec3(1)}), *red, glm::mat4(1.0f));
  ASSERT_TRUE(renderer_->Render(v, **target));
  ASSERT_TRUE((*target)->texture());
  EXPECT_EQ((*target)->texture()->size(), glm::ivec2(96, 128));
  // A multisampled framebuffer cannot be read back directly, so the pixels are taken from the
  // resolved one.
  const Image picture = CaptureFramebuffer((*target)->resolvedFramebuffer(), {96, 128});
  const glm::vec3 centre = Rgb(picture, 48, 64), corner = Rgb(picture, 1, 1);
  EXPECT_GT(centre.r, 2.0f * centre.g);
  EXPECT_NEAR(corner.b, kTop.b, 3.0f / 255.0f);
}

// At one sample a window with depth is drawn into directly: the picture must be the one a target
// of the window's size gives, depth order and shadows included.
TEST_F(RenderTest, OneSampleDrawsStraightIntoTheWindowAsThroughATarget) {
  RendererDef def;
  def.msaaSamples = 1;
  auto single = Renderer::Create(def);
  ASSERT_TRUE(single) << single.error().message;
  // The new renderer exists before the one from SetUp is destroyed, so both share the context for
  // a moment.
  renderer_ = std::move(*single);
  const MaterialPtr red = Material::Create(ShaderKind::Lit, kRed);
  const MaterialPtr floor = Material::Create(ShaderKind::Lit, {0.9f, 0.9f, 0.9f, 1});
  SubmitBoxOnFloor(*red, *floor);
  const Image straight = Draw(View());
  // Both sides are flags, so unequal means that the renderer goes offscreen exactly when the
  // window has no depth buffer.
  EXPECT_NE(renderer_->stats().offscreen, window_->hasDepth());

  auto target = RenderTarget::Create(size_, 1, true);
  ASSERT_TRUE(target) << target.error().message;
  // The first Render used up the earlier submissions. Without this call the target would show only
  // the gradient.
  SubmitBoxOnFloor(*red, *floor);
  ASSERT_TRUE(renderer_->Render(View(), **target));
  EXPECT_TRUE(renderer_->stats().offscreen);
  const Image through = CaptureFramebuffer((*target)->resolvedFramebuffer(), size_);
  ASSERT_EQ(straight.rgb.size(), through.rgb.size());
  size_t differing = 0;
  // Counts channel values and not pixels. A difference of up to 2 is taken as rounding, and the
  // limit is one value in 2000: a 100x100 picture has 30000 values and may have fewer than 15 that
  // differ.
  for (size_t i = 0; i < straight.rgb.size(); ++i) differing += std::abs(straight.rgb[i] - through.rgb[i]) > 2;
  // A wrong depth order or a lost shadow changes thousands; an edge texel may round either way.
  EXPECT_LT(differing, straight.rgb.size() / 2000);
}

TEST_F(RenderTest, OverlayQuadsDrawInScreenPixelsAndClip) {
  renderer_->Render(View(), size_);  // an empty frame: the gradient
  Overlay& o = renderer_->overlay();
  o.Begin(size_);
  // The quad spans x from 10 to 110 and y from 20 to 70, measured from the bottom left. The clip
  // ends at x = 60, so x = 30 is painted and x = 90 is cut away. Drawn without a texture, it shows
  // its plain magenta.
  const OverlayQuad quad{{10, 20}, {110, 70}, {0, 0}, {1, 1}, {1, 0, 1, 1}};
  o.Draw(nullptr, OverlayMode::Picture, &quad, 1, ClipRect{{0, 0, 60, 1000}});
  o.End();
  const Image image = CaptureFramebuffer(0, size_);
  const int row = size_.y - 1 - 45;  // y = 45 pixels up from the bottom
  EXPECT_EQ(image.At(30, row), glm::u8vec3(255, 0, 255)) << "inside the quad and the clip";
  EXPECT_NE(image.At(90, row), glm::u8vec3(255, 0, 255)) << "inside the quad, outside the clip";
  // At y = 80 the pixel is above the quad's top edge at 70 but within the clip, so only the quad's
  // own extent keeps it clear.
  EXPECT_NE(image.At(30, size_.y - 1 - 80), glm::u8vec3(255, 0, 255)) << "above the quad";
  EXPECT_EQ(o.drawCalls(), 1);
}

TEST_F(RenderTest, ParticlesDrawOverTheScene) {
  SceneView v = View();
  ParticleSystemDef d;
  d.shape = ParticleShape::Point;
  d.startSpeed = {0, 0};
  d.startSize = {1.5f, 1.5f};
  // Empty curves leave the start size and start colour as they are, so the particle stays 1.5
  // across and pure green.
  d.sizeOverLifetime = {};
  d.colorOverLifetime = {};
  d.startColors = {{0.0f, 1.0f, 0.0f, 1.0f}};
  d.sprite = ParticleSprite::Confetti;
  d.bursts = {{0, 1}};
  ParticleSimulation sim(d);
  sim.SetEmitter({0, 1.0f, 0});
  sim.Play();
  // The burst comes out during a step. Submitted before this call, the simulation would have no
  // particle to draw.
  sim.Step(1.0f / 60.0f);
  renderer_->SubmitParticles(sim);
  const Image image = Draw(v);
  const glm::vec3 c = At(image, v, {0, 1.0f, 0});
  EXPECT_GT(c.g, 0.5f);
  EXPECT_LT(c.r, 0.2f);
  EXPECT_EQ(renderer_->stats().particles, 1);
}

TEST_F(RenderTest, SceneRendererDrawsTheEnabledRenderersThroughTheMainCamera) {
  Runtime rt;
  // The camera component takes its viewport from the runtime's input, so this must match the size
  // given to Render for the pixel positions below to be right.
  rt.input().SetScreenSize(size_);
  RenderWorld& world = RenderWorld::Of(rt);
  GameObject& eye = rt.activeScene().CreateObject("camera");
  eye.SetTag("MainCamera");
  eye.transform().SetPosition({0, 1, -6});
  eye.AddComponent<Camera>();
  GameObject& sun = rt.activeScene().CreateObject("sun");
  sun.transform().SetForward(glm::normalize(glm::vec3(-1.0f, -0.6f, 0.3f)));
  sun.AddComponent<Light>();
  GameObject& sky = rt.activeScene().CreateObject("background");
  // This object has no MeshFilter. A renderer whose material is of the Background kind supplies
  // the gradient without any mesh.
  sky.AddComponent<MeshRenderer>().SetSharedMaterial(background_);
  GameObject& box = rt.activeScene().CreateObject("box");
  box.AddComponent<MeshFilter>().SetSharedMesh(world.meshes().Get({MeshShape::Box, glm::vec3(1)}));
  MeshRenderer& renderer = box.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterial(Material::Create(ShaderKind::Lit, kRed));
  // A per-object colour, as a tile takes its pack's colour.
  renderer.material()->SetColor({0.1f, 0.8f, 0.2f, 1});

  SceneRenderer scene(*renderer_);
  ASSERT_TRUE(scene.Render(rt, size_));
  Image image = CaptureFramebuffer(0, size_);
  const CameraView view = eye.GetComponent<Camera>()->View();
  // Aims at the middle of the box's near face. The pixel is kept in s and read again after the box
  // is switched off.
  glm::vec3 s = view.WorldToScreenPoint({0, 0, -0.5f});
  glm::vec3 c = Rgb(image, static_cast<int>(s.x), size_.y - 1 - static_cast<int>(s.y));
  EXPECT_GT(c.g, c.r + 0.2f) << "the box in its own colour";
  for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(Rgb(image, 3, 1)[ch], kTop.ToVec4()[ch], 3.0f / 255.0f);

  renderer.SetEnabled(false);
  ASSERT_TRUE(scene.Render(rt, size_));
  image = CaptureFramebuffer(0, size_);
  c = Rgb(image, static_cast<int>(s.x), size_.y - 1 - static_cast<int>(s.y));
  // The gradient runs from bottom to top and is sampled at the pixel's centre. In a picture 100
  // pixels high, y = 30.6 is in pixel 30, so the mix is (30 + 0.5) / 100 = 0.305.
  const glm::vec4 gradient = glm::mix(kBottom.ToVec4(), kTop.ToVec4(), (std::floor(s.y) + 0.5f) / static_cast<float>(size_.y));
  for (int ch = 0; ch < 3; ++ch)
    EXPECT_NEAR(c[ch], gradient[ch], 3.0f / 255.0f) << "a disabled renderer is not drawn: the gradient shows";
  // The background is not counted as an instance, and nothing may be left over from the frame
  // before.
  EXPECT_EQ(renderer_->stats().instances, 0);
}

TEST_F(RenderTest, PictureOfAMeshFillsTheTextureOverAClearBackground) {
  auto target = RenderTarget::Create({64, 64}, 4, true);
  ASSERT_TRUE(target) << target.error().message;
  SceneRenderer scene(*renderer_);
  // A figure one unit across, as pictures of objects are framed.
  const MeshPtr figure = BuildMesh({MeshShape::Sphere, glm::vec3(1.0f)});
  const MaterialPtr orange = Material::Create(ShaderKind::Lit, {1.0f, 0.55f, 0.3f, 1});
  // No camera is passed in: the scene renderer frames the mesh itself, which is what the coverage
  // count below checks.
  ASSERT_TRUE(scene.RenderPicture(*figure, *orange, **target));
  const Image picture = CaptureFramebuffer((*target)->resolvedFramebuffer(), {64, 64});
  const glm::vec3 centre = Rgb(picture, 32, 40);  // below the middle
  EXPECT_GT(centre.r, centre.b + 0.3f) << "the character's colour in the middle";
  EXPECT_EQ(picture.At(1, 1), glm::u8vec3(0, 0, 0)) << "the clear colour in the corner";
  // Counts the pixels that are not the black clear colour. A circle touching all four sides would
  // cover about 3217 of the 4096 pixels, so the limit of 1024 catches a figure drawn much too
  // small.
  int covered = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) covered += picture.At(x, y) != glm::u8vec3(0, 0, 0);
  EXPECT_GT(covered, 64 * 64 / 4) << "framed to fill the picture";
}

TEST(Window, UnavailableGlVersionIsAnErrorNotACrash) {
  WindowDef def;
  def.glMajor = 9;
  def.glMinor = 9;
  def.visible = false;
  auto w = Window::Create(def);
  ASSERT_FALSE(w);
  // Without a video system the creation stops before the GL version is looked at, so the message
  // about the version cannot be expected there.
  if (w.error().message.find("SDL video failed") != std::string::npos) GTEST_SKIP() << w.error().message;
  EXPECT_NE(w.error().message.find("OpenGL 9.9 core is not available"), std::string::npos) << w.error().message;
  // A failed creation must not leave a context current, since later code would take it for a
  // usable one.
  EXPECT_FALSE(HasGlContext());
}

}  // namespace
