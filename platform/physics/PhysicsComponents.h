#pragma once
// Registers the physics components under their type names, for templates read from JSON.
namespace platform {

class ComponentRegistry;

/// "Rigidbody" (mass, isKinematic), "BoxCollider" (isTrigger, center, size), "SphereCollider"
/// (isTrigger, center, radius) and "MeshCollider" (isTrigger; its mesh comes from
/// MeshCollider::SetMeshSource).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace platform
