#pragma once

namespace engine {

// Hands the heap's free pages back to the system. A scene torn down frees tens of megabytes the
// allocator would otherwise keep resident for good, so each scene switch calls this between the old
// scene and the new one. Does nothing where the C library has no such call.
void ReturnFreedMemory();

}  // namespace engine
