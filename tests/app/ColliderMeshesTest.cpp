// Mesh colliders shaped by drawn meshes: each object gets the shape it draws, where it draws it,
// however many runtimes a process makes and whatever address a later mesh lands at.
#include "app/ColliderMeshes.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"

namespace {

using namespace platform;

// An obstacle as content writes it: the collider on the object, the drawn mesh on a child at `lift`.
GameObject& Block(Runtime& rt, const char* name, float x, float lift, MeshPtr mesh) {
  GameObject& block = rt.activeScene().CreateObject(name);
  block.transform().SetPosition({x, 0, 0});
  GameObject& body = rt.activeScene().CreateObject("Body", &block);
  body.transform().SetLocalPosition({0, lift, 0});
  body.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
  block.AddComponent<MeshCollider>();
  return block;
}

// Height of the top the ray finds straight down at `x`, or -1 for none.
float TopAt(Runtime& rt, float x) {
  RaycastHit hit;
  if (!rt.activeScene().Extension<PhysicsScene>().Raycast({x, 10, 0}, {0, -1, 0}, hit, 20, LayerMask::All()))
    return -1;
  return hit.point.y;
}

MeshPtr BoxMesh(float height) { return BuildMesh({MeshShape::Box, {1, height, 1}}); }

TEST(ColliderMeshes, ObjectsSharingAMeshAtDifferentOffsetsGetTheirOwnShapes) {
  Runtime rt;
  app::UseDrawnMeshesForColliders(rt);
  const MeshPtr shared = BoxMesh(1);
  GameObject& low = Block(rt, "Low", 0, 0.5f, shared);
  GameObject& high = Block(rt, "High", 5, 2.0f, shared);
  GameObject& twin = Block(rt, "Twin", 10, 0.5f, shared);
  EXPECT_NEAR(TopAt(rt, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(TopAt(rt, 5), 2.5f, 1e-3f) << "the first object's offset must not shape the second";
  EXPECT_NEAR(TopAt(rt, 10), 1.0f, 1e-3f);
  EXPECT_EQ(low.GetComponent<MeshCollider>()->sharedMesh(), twin.GetComponent<MeshCollider>()->sharedMesh())
      << "one mesh at one offset is one set of triangles";
  EXPECT_NE(low.GetComponent<MeshCollider>()->sharedMesh(), high.GetComponent<MeshCollider>()->sharedMesh());
}

TEST(ColliderMeshes, ARuntimeMadeLaterSeesTheMeshAsItIsNow) {
  // The same mesh object changed between two runtimes stands for a freed mesh whose address the
  // next runtime's mesh reuses: nothing the first runtime made may shape the second.
  const MeshPtr mesh = BoxMesh(1);
  {
    Runtime first;
    app::UseDrawnMeshesForColliders(first);
    Block(first, "Block", 0, 0.5f, mesh);
    EXPECT_NEAR(TopAt(first, 0), 1.0f, 1e-3f);
  }
  mesh->SetData(BoxMesh(3)->vertices(), BoxMesh(3)->indices());
  Runtime second;
  app::UseDrawnMeshesForColliders(second);
  Block(second, "Block", 0, 0.5f, mesh);
  EXPECT_NEAR(TopAt(second, 0), 2.0f, 1e-3f);
}

TEST(ColliderMeshes, AMeshMadeWhereAFreedOneLayIsNotTakenForIt) {
  Runtime rt;
  app::UseDrawnMeshesForColliders(rt);
  // Both meshes live in one slot of memory, so the second has the first one's address.
  alignas(Mesh) unsigned char slot[sizeof(Mesh)];
  auto inSlot = [&](float height) {
    return MeshPtr(new (slot) Mesh(*BoxMesh(height)), [](Mesh* m) { m->~Mesh(); });
  };
  MeshPtr first = inSlot(1);
  GameObject& a = Block(rt, "A", 0, 0.5f, first);
  EXPECT_NEAR(TopAt(rt, 0), 1.0f, 1e-3f);
  first.reset();
  rt.Destroy(a);
  rt.Frame(1.0 / 60.0);  // frees the object, and with it the last hold on the first mesh
  MeshPtr second = inSlot(3);
  Block(rt, "B", 0, 0.5f, second);
  EXPECT_NEAR(TopAt(rt, 0), 2.0f, 1e-3f);
  rt.Destroy(*rt.activeScene().Find("B"));
  rt.Frame(1.0 / 60.0);
  second.reset();
}

}  // namespace
