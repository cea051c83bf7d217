#pragma once
// Attribute locations shared by the mesh buffers, the instance buffers and every shader.
namespace platform {

inline constexpr unsigned kAttribPosition = 0;
inline constexpr unsigned kAttribNormal = 1;
inline constexpr unsigned kAttribUv = 2;
inline constexpr unsigned kAttribVertexColor = 3;
/// Per-instance model matrix: four consecutive locations, one column each.
inline constexpr unsigned kAttribModel0 = 4;
inline constexpr unsigned kAttribInstanceColor = 8;

}  // namespace platform
