#pragma once
// Contacts between convex shapes and triangle meshes that are one flat rectangle (FlatRegion.h). While a convex
// shape is over the inside of the rectangle, the only feature of the mesh it can meet is its plane: every corner
// of a box (both ends of a capsule) that reaches it gets a contact at once, in one pass and without testing a
// triangle. Near the rim, and for meshes without a FlatRegion, Bullet's triangle-by-triangle contacts are used,
// sharing the pair's contact manifold so points carry over as a shape moves between the two.
//
// Bullet types are only forward-declared: this is for the physics module's .cpp files and for benchmarks that
// set up a raw Bullet world the same way.

#include <memory>

class btCollisionDispatcher;
class btCollisionShape;
class btDefaultCollisionConfiguration;

namespace engine {

struct FlatRegion;

// A collision configuration whose algorithm pool holds the flat-region algorithm.
std::unique_ptr<btDefaultCollisionConfiguration> NewCollisionConfiguration();

// Routes boxes, spheres and capsules against triangle meshes through the flat-region contacts.
void UseFlatRegionContacts(btCollisionDispatcher& dispatcher);

// Marks a triangle mesh shape as the region (null: unmarked). The region must outlive the shape's use.
void SetFlatRegion(btCollisionShape& mesh, const FlatRegion* region);

}  // namespace engine
