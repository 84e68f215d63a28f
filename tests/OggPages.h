#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The pages of an Ogg file in memory, so a test can change a header field and keep the file valid:
// every page carries a checksum, and a page whose checksum fails is skipped by the reader.
//
//   OggPages pages(bytes);
//   Put32(bytes, pages.at[0].body + 12, 1);   // the first packet's sample rate
//   pages.Seal(bytes);
namespace testogg {

struct Page {
    size_t start = 0;  // of "OggS"
    size_t body = 0;   // of the first packet byte
    size_t end = 0;
};

inline uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

inline void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

inline void Put64(std::string& s, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

struct OggPages {
    std::vector<Page> at;

    explicit OggPages(const std::string& s) {
        const auto* b = reinterpret_cast<const uint8_t*>(s.data());
        for (size_t i = 0; i + 27 <= s.size() && s.compare(i, 4, "OggS") == 0;) {
            const size_t segments = b[i + 26];
            if (i + 27 + segments > s.size()) break;
            size_t length = 0;
            for (size_t k = 0; k < segments; ++k) length += b[i + 27 + k];
            Page p{i, i + 27 + segments, i + 27 + segments + length};
            if (p.end > s.size()) break;
            at.push_back(p);
            i = p.end;
        }
    }

    // Recomputes every page's checksum.
    void Seal(std::string& s) const {
        for (const Page& p : at) {
            Put32(s, p.start + 22, 0);
            Put32(s, p.start + 22,
                  Crc(reinterpret_cast<const uint8_t*>(s.data() + p.start), p.end - p.start));
        }
    }
};

}  // namespace testogg
