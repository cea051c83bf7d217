#pragma once
// Mesh colliders shaped by what their objects draw: the one place where physics meets rendering.

namespace platform {
class Runtime;
}

namespace app {

/// A mesh collider left without a mesh in `runtime` takes the drawn mesh of its object (or of its
/// first child that draws one, moved by that child's position), so content names a shape once.
void UseDrawnMeshesForColliders(platform::Runtime& runtime);

}  // namespace app
