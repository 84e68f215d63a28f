#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Looks at the code tables in the setup headers of an Ogg Vorbis file before the system's decoder does.
// A table whose code lengths do not add up to a complete prefix code (more than one entry, and not
// exactly filling the code space) is something no encoder writes, and the decoder can crash on it (a
// division by zero deep inside it was found by fuzzing), so such a file is refused instead:
//
//     if (auto why = VorbisSetupProblem(bytes)) refuse(*why);
//
// Every logical stream's setup header in `bytes` is checked. A header that is cut short or otherwise
// unreadable gets no verdict here: the decoder's own checks refuse it.
std::optional<std::string> VorbisSetupProblem(std::string_view bytes);

}  // namespace engine
