/*
 * Gives the virtual destructor its one definition, outside the header.
 */
#include "engine/prefs/PrefsStore.h"

namespace engine {

PrefsStore::~PrefsStore() = default;

}  // namespace engine
