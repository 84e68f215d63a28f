#include "engine/ui/UIComponents.h"

#include "engine/resources/Reflect.h"

namespace engine {

void RegisterUIComponents() {}

}  // namespace engine
