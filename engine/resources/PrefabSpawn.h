#pragma once
#include <vector>

namespace engine {

class Entity;
class Prefab;

// Copies the children of a scene file's root into the active scene as its root objects. "@a/b" paths in
// a scene start at those roots ("@Main Camera/Target"). Spawn(const Prefab&, ...) for single copies
// is declared with the other Spawn overloads in engine/scene/Entity.h.
std::vector<Entity*> SpawnSceneRoots(const Prefab& scene);

}  // namespace engine
