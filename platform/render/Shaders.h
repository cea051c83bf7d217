#pragma once
// GLSL sources of the renderer (the version line is added by ShaderProgram). They keep to GLSL ES
// 3.00: no geometry shaders, no texture buffers, no integer attributes beyond it.
namespace platform::shaders {

extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace platform::shaders
