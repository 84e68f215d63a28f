#pragma once
#include <vector>

namespace engine {

class GameObject;
class Prefab;

// Copies the children of a scene file's root into the active scene as its root objects. "@a/b" paths in
// a scene start at those roots ("@Main Camera/Target"). Instantiate(const Prefab&, ...) for single copies
// is declared with the other Instantiate overloads in engine/scene/GameObject.h.
std::vector<GameObject*> InstantiateSceneRoots(const Prefab& scene);

}  // namespace engine
