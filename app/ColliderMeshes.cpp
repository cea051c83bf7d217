/*
 * Gives the runtime's mesh colliders two callbacks, one that picks a drawn mesh with its offset
 * and one that copies that mesh into collision vertices and indices.
 */
#include "app/ColliderMeshes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace app {

void UseDrawnMeshesForColliders(platform::Runtime& runtime) {
  platform::ColliderMeshSource source;
  source.find = [](const platform::GameObject& object, std::shared_ptr<const void>& mesh, platform::Vector3& offset) {
    const platform::MeshFilter* filter = object.GetComponent<platform::MeshFilter>();
    // Direct children are searched in order, and only if the object has no filter itself. The
    // first filter found ends the search, even if its mesh is null.
    for (size_t i = 0; !filter && i < object.children().size(); ++i)
      filter = object.children()[i]->GetComponent<platform::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return false;
    mesh = filter->sharedMesh();
    // The child's offset is part of the shape, as seen from the collider's object.
    offset = (filter->gameObject().parent() == &object) ? filter->transform().localPosition() : platform::Vector3(0.0f);
    return true;
  };
  source.triangles = [](const void* drawn, const platform::Vector3& offset, platform::CollisionMesh& out) {
    // The cast holds because find stores nothing but a filter's sharedMesh here.
    const auto& mesh = *static_cast<const platform::Mesh*>(drawn);
    out.vertices.reserve(mesh.vertices().size());
    // Vertex (1, 0, 0) with offset (0, 2, 0) becomes (1, 2, 0).
    for (const auto& v : mesh.vertices()) out.vertices.push_back(v.position + offset);
    out.indices = mesh.indices();
  };
  platform::MeshCollider::SetMeshSource(runtime, std::move(source));
}

}  // namespace app
