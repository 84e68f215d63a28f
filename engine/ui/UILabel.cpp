/*
 * Registers UILabel's fields for reflection, including the width, height and depth it inherits
 * from its base.
 */
#include "engine/ui/UILabel.h"

#include "engine/resources/Reflect.h"

namespace engine {

DESKRAID_COMPONENT(UILabel, Component, DESKRAID_FIELD(text), DESKRAID_FIELD(color), DESKRAID_FIELD(fontSize),
                   DESKRAID_FIELD(font), DESKRAID_FIELD(width), DESKRAID_FIELD(height), DESKRAID_FIELD(depth))

}  // namespace engine
