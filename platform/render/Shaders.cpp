/*
 * Holds the GLSL sources for the mesh, shadow, background, particle and overlay passes, without a
 * #version line, which ShaderProgram puts in front. Outputs of a vertex stage and inputs of its
 * fragment stage are matched by name and type, so they must change together; attribute locations
 * must likewise agree with the vertex arrays. In the lit path the mesh vertex stage raises display
 * colours to the power 2.2, the fragment stage adds light and fog in linear space, and ToDisplay
 * converts back at the end, so colour uniforms for that path have to be linear.
 */
#include "platform/render/Shaders.h"

namespace platform::shaders {

// Built with LIT (colours in linear light for the lit fragment shader) and FLOOR (a flat surface:
// the view-dependent rim is worked out per vertex, where it varies slowly across a large plane).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aVertexColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aColor;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
uniform vec3 uCameraPosition;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadowPosition;
#ifdef FLOOR
out float vRim;
#endif

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose of a rotation-and-scale matrix, without an inverse per vertex.
  vec3 inverseScale2 = 1.0 / vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                                  dot(model[2].xyz, model[2].xyz));
  vec3 n = normalize(mat3(model) * (aNormal * inverseScale2));
  // Vertex alpha says how much of the material colour tints this vertex (details keep their own).
  vec3 tint = mix(vec3(1.0), aColor.rgb, aVertexColor.a);
  vec3 rgb = aVertexColor.rgb * tint;
#ifdef LIT
  // Authored colours are display values; lighting adds in linear light. Once here, not per pixel.
  rgb = pow(rgb, vec3(2.2));
#endif
  vColor = vec4(rgb, aColor.a);
  vNormal = n;
  vWorldPosition = world.xyz;
  // Looking the shadow up a little off the surface keeps flat floors free of shadow acne.
  vShadowPosition = uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0);
#ifdef FLOOR
  float away = 1.0 - max(dot(n, normalize(uCameraPosition - world.xyz)), 0.0);
  away *= away;
  vRim = away * away * 0.10;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Built with SHADOW_TAPS 1 or 4 and optionally FLOOR (no highlight: on a flat floor under a sun
// behind the camera it is never seen, and the rim comes from the vertex shader).
const char* const kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadowPosition;
#ifdef FLOOR
in float vRim;
#endif

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;  // linear
uniform vec2 uFogRange;

out vec4 fragColor;

// x^(1/2.2) within half a percent over 0..1 from three square roots, far cheaper than pow
// (exp2 of log2) on a software renderer.
vec3 ToDisplay(vec3 c) {
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  return 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;
}

float Shadow() {
  if (uShadows == 0) return 1.0;
  vec3 p = vShadowPosition.xyz / vShadowPosition.w;
  // Outside the map nothing was drawn, so nothing can shade (GLES 3.0 has no border colour).
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
#if SHADOW_TAPS == 1
  // One tap, already a 2x2 blend by the hardware compare: where every tap is paid on the CPU.
  return texture(uShadowMap, p);
#else
  // Four taps, each already a 2x2 blend by the hardware compare: a soft edge about three texels
  // wide, for half the cost of a 3x3 kernel on a phone's GPU.
  vec2 d = vec2(uShadowTexel * 0.75);
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
  return sum * 0.25;
#endif
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 base = vColor.rgb;
  float facing = dot(n, uToLight);
  // A slightly wrapped diffuse term keeps the side away from the sun from going flat and dark.
  float diffuse = clamp((facing + 0.15) / 1.15, 0.0, 1.0);
  float lit = mix(1.0, Shadow(), uShadowStrength);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + uLightColor * diffuse * lit);
#ifdef FLOOR
  color += uSkyColor * vRim;
#else
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  vec3 halfway = normalize(uToLight + toEye);
  // (1 - (1 - x) * 60 / 8)^8 follows x^60 closely near the peak, where a highlight is seen.
  float h = max(1.0 - (1.0 - max(dot(n, halfway), 0.0)) * 7.5, 0.0);
  h *= h;
  h *= h;
  h *= h;
  float specular = h * 0.18 * lit * step(0.0, facing);
  float away = 1.0 - max(dot(n, toEye), 0.0);
  away *= away;
  color += uLightColor * specular + uSkyColor * (away * away * 0.10);
#endif
  if (uFogRange.y > uFogRange.x) {
    float fog = clamp((distance(uCameraPosition, vWorldPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog);
  }
  fragColor = vec4(ToDisplay(color), vColor.a);
}
)";

// Goes with the mesh vertex stage built without LIT, whose colour is still a display value and can
// be written as it is. With LIT defined a channel of 0.5 would arrive as about 0.22 and show too
// dark, since nothing here converts back. The alpha is the material's; the vertex alpha has
// already been used up as the tint weight.
const char* const kUnlitFragment = R"(
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadowPosition;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Uses the mesh stage's locations for position and model matrix, so the same vertex and instance
// data can feed both passes. The world position must be worked out as it is there, or shadows
// would part from their meshes. The normal offset is left out here because it belongs to the
// lookup, not to the map.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because only depth is wanted, and the rasteriser writes that from gl_Position.
// ShaderProgram compiles two stages for every program, so the stage still has to exist.
const char* const kShadowFragment = R"(
precision mediump float;
void main() {}
)";

// Needs no attributes, just a draw of three vertices: index 1 gives (2, 0), which becomes (3, -1),
// and index 2 gives (0, 2), which becomes (-1, 3). With z equal to w the depth is 1.0, the far
// plane, so against a depth buffer cleared to 1 a strict less-than test would reject it.
const char* const kBackgroundVertex = R"(
void main() {
  // One triangle that covers the screen: corners at (-1,-1), (3,-1), (-1,3).
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// gl_FragCoord counts window pixels from the bottom, so the viewport's origin is taken off first
// and the gradient spans the viewport rather than the window. With origin 0 and height 960, the
// row at 240 gets t = 0.25, a quarter of the way from bottom to top colour. The height must not be
// zero. The colours are mixed as given, with no conversion, and their alpha is ignored.
const char* const kBackgroundFragment = R"(
precision highp float;
uniform vec4 uTopColor;
uniform vec4 uBottomColor;
uniform vec2 uViewport;  // y origin and height in pixels
out vec4 fragColor;
void main() {
  float t = clamp((gl_FragCoord.y - uViewport.x) / uViewport.y, 0.0, 1.0);
  fragColor = vec4(mix(uBottomColor.rgb, uTopColor.rgb, t), 1.0);
}
)";

// Builds a quad that faces the camera. Tumble squashes the height before the spin is applied, so a
// piece flips about its own axis whatever its rotation. For corner (0.5, 0.5), shape (1, 0.5),
// tumble 0.5, a quarter turn and size 2, q goes from (0.5, 0.125) to (-0.125, 0.5), and the corner
// lands 0.25 to the left and 1 up. The camera vectors must have unit length for size to be in
// world units. vUv ignores shape and tumble, so the sprite stretches with its quad.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 4) in vec4 aPositionSize;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec2 aRotationTumble;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec2 uShape;  // width and height of the sprite relative to its size
out vec2 vUv;
out vec4 vColor;
out float vTumble;
void main() {
  vec2 q = aCorner * uShape * vec2(1.0, aRotationTumble.y);
  float c = cos(aRotationTumble.x), s = sin(aRotationTumble.x);
  q = vec2(c * q.x - s * q.y, s * q.x + c * q.y);
  vec3 world = aPositionSize.xyz + (uCameraRight * q.x + uCameraUp * q.y) * aPositionSize.w;
  vUv = aCorner * 2.0;
  vColor = aColor;
  vTumble = aRotationTumble.y;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Shapes come from vUv alone, without a texture, and expect it to run from -1 to 1 across the
// quad. The disc is solid up to r = 0.2, half gone at 0.6 and clear at 1, so the quad's corners
// stay empty. The sparkle's arms are 0.1 wide to each side and fade towards the edge, with a
// whitened core. Confetti brightness runs from 0.72 edge-on to 1 at a tumble of 1 or -1. Colour is
// not multiplied by alpha, so blending has to do that.
const char* const kParticleFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vTumble;
uniform int uSprite;  // 0 soft disc, 1 sparkle, 2 confetti
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a;
  vec3 rgb = vColor.rgb;
  if (uSprite == 0) {
    a = 1.0 - smoothstep(0.2, 1.0, r);
  } else if (uSprite == 1) {
    vec2 d = abs(vUv);
    float rays = max(1.0 - d.x * 10.0, 0.0) * (1.0 - d.y) + max(1.0 - d.y * 10.0, 0.0) * (1.0 - d.x);
    float core = exp(-r * r * 14.0);
    a = clamp(rays + core, 0.0, 1.0);
    rgb = mix(rgb, vec3(1.0), core * 0.6);
  } else {
    a = 1.0;
    rgb *= 0.72 + 0.28 * abs(vTumble);  // the far side of a flipping piece shows darker
  }
  fragColor = vec4(rgb, vColor.a * a);
  if (fragColor.a < 0.004) discard;
}
)";

// Maps pixel positions to clip space: on a 540x960 screen (270, 240) becomes (0, -0.5). There is
// no flip, so y = 0 is the bottom edge of the target. Every vertex gets the same depth, so depth
// cannot order the overlay's pieces.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes 1 and 2 read only the red channel and take their colour from the vertex. In mode 2 the
// outline lies at 0.5, and fwidth gives the field's change over one pixel, which keeps the edge
// about two pixels wide at any scale: with w = 0.1, a value of 0.4 is clear, 0.5 half covered and
// 0.6 solid. The floor of 1e-4 matters where the field is flat, since smoothstep is undefined when
// its two edges are equal.
const char* const kOverlayFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 colour picture, 1 alpha mask, 2 distance field
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uMode == 0) {
    fragColor = t * vColor;
  } else if (uMode == 1) {
    fragColor = vec4(vColor.rgb, vColor.a * t.r);
  } else {
    float w = max(fwidth(t.r), 1e-4);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, t.r));
  }
}
)";

}  // namespace platform::shaders
