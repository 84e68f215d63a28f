#pragma once
#include <string>
#include <vector>

namespace sfx {

// Encodes planar float channels (all the same length, in [-1, 1]) as Ogg Vorbis at `quality`
// (-0.1 .. 1) into memory. The stream's serial number is fixed, so the same input gives the same bytes.
std::string EncodeVorbis(const std::vector<std::vector<float>>& channels, int sampleRate, float quality,
                         const std::string& title);

// Writes beside the target and renames over it, so a failed run leaves the old file.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace sfx
