#include "engine/resources/EngineComponents.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIComponents.h"

namespace engine {

void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    // Each module declares its types with DESKRAID_COMPONENT next to the classes; the Transform is built
    // into every object and needs none. Bases before or after their derived types, either works.
    DESKRAID_REGISTER(Collider);
    DESKRAID_REGISTER(BoxCollider);
    DESKRAID_REGISTER(SphereCollider);
    DESKRAID_REGISTER(CapsuleCollider);
    DESKRAID_REGISTER(CapsuleMover);
    DESKRAID_REGISTER(Body);
    DESKRAID_REGISTER(Animation);
    DESKRAID_REGISTER(Pathfinder);
    DESKRAID_REGISTER(PathFollower);
    DESKRAID_REGISTER(Renderer);
    DESKRAID_REGISTER(TextMesh);
    DESKRAID_REGISTER(MeshRenderer);
    DESKRAID_REGISTER(Camera);
    DESKRAID_REGISTER(Light);
    DESKRAID_REGISTER(AudioSource);
    DESKRAID_REGISTER(AudioListener);
    DESKRAID_REGISTER(AutoDestroy);
    RegisterUIComponents();
}

}  // namespace engine
