/*
 * Walks an Ogg file page by page, joins each logical stream's segments into packets, and parses
 * the code tables of a setup packet bit by bit. VorbisSetupProblem does the outer walk and hands
 * the packet, less its 7-byte header, to CheckCodebooks, which pulls its fields through a
 * BitReader. Only a Broken verdict becomes a message; Fine and Unreadable both let the walk go on.
 */
#include "engine/audio/VorbisSetupCheck.h"

#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace engine {

namespace {

// Bits of a packet, least significant first, as the format packs them.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : bytes_(bytes) {}
    // False once the packet ran out.
    bool Read(int n, uint32_t& value) {
        // Bits are OR-ed into place, so value has to start at zero; n may be 32 at most. On a
        // failure value holds the bits read so far and at_ stays at the packet's end, so later
        // reads fail too.
        value = 0;
        for (int k = 0; k < n; ++k, ++at_) {
            const size_t byte = at_ >> 3;
            if (byte >= bytes_.size()) return false;
            value |= static_cast<uint32_t>((static_cast<unsigned char>(bytes_[byte]) >> (at_ & 7)) & 1u) << k;
        }
        return true;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// The width that holds any number from 0 to x: 0 gives 0, 1 gives 1, 4 gives 3.
int BitsFor(uint32_t x) {
    int bits = 0;
    for (; x; x >>= 1) ++bits;
    return bits;
}

// The largest r with r^dim <= entries.
uint64_t Lookup1Values(uint32_t entries, uint32_t dim) {
    // Without this, a dimension of 0 would leave p at 1 for every r and the loop would not end.
    // For 10 entries of dimension 2, 1, 4 and 9 fit and 16 does not, so the answer is 3.
    if (dim == 0) return 0;
    uint64_t r = 0;
    for (;;) {
        uint64_t p = 1;
        bool over = false;
        for (uint32_t i = 0; i < dim && !over; ++i) {
            p *= r + 1;
            over = p > entries;
        }
        if (over) return r;
        ++r;
    }
}

enum class Verdict { Fine, Broken, Unreadable };

// Walks the code tables of one setup packet (after its 7-byte header); `why` names the first bad one.
Verdict CheckCodebooks(std::string_view body, std::string& why) {
    BitReader bits(body);
    uint32_t count = 0;
    if (!bits.Read(8, count)) return Verdict::Unreadable;
    // The count is stored less one, hence the <=: a stored 0 means one table.
    for (uint32_t book = 0; book <= count; ++book) {
        uint32_t sync = 0, dim = 0, entries = 0, ordered = 0;
        if (!bits.Read(24, sync) || !bits.Read(16, dim) || !bits.Read(24, entries) || !bits.Read(1, ordered))
            return Verdict::Unreadable;
        if (sync != 0x564342) return Verdict::Unreadable;
        // The code space each used entry takes, in units of 2^-32.
        uint64_t filled = 0;
        uint32_t used = 0;
        // A code of length L takes 2^(32-L) units, so lengths 1, 2 and 2 add up to exactly 2^32.
        // Lengths must be 1 to 32 for the shift; with a 24-bit entry count the sum stays far below
        // 64 bits.
        auto take = [&](uint32_t length) {
            ++used;
            filled += uint64_t{1} << (32 - length);
        };
        if (!ordered) {
            uint32_t sparse = 0;
            if (!bits.Read(1, sparse)) return Verdict::Unreadable;
            for (uint32_t e = 0; e < entries; ++e) {
                uint32_t present = 1, length = 0;
                if (sparse && !bits.Read(1, present)) return Verdict::Unreadable;
                if (!present) continue;
                if (!bits.Read(5, length)) return Verdict::Unreadable;
                // Lengths are stored less one, so the 5 bits cover 1 to 32.
                take(length + 1);
            }
        } else {
            uint32_t length = 0;
            if (!bits.Read(5, length)) return Verdict::Unreadable;
            ++length;
            // An ordered table gives, for each length in turn, how many entries have it. A count
            // of 0 still raises the length, so the check below ends the loop at 33 at the latest.
            for (uint32_t current = 0; current < entries; ++length) {
                uint32_t number = 0;
                if (!bits.Read(BitsFor(entries - current), number)) return Verdict::Unreadable;
                // Has to come before take, which cannot shift by a length over 32.
                if (length > 32 || number > entries - current) return Verdict::Unreadable;
                for (uint32_t i = 0; i < number; ++i) take(length);
                current += number;
            }
        }
        if (dim == 0 && entries > 0) {
            why = fmt::format("code table {} has entries of no dimension", book);
            return Verdict::Broken;
        }
        // A table with one used entry, or none, is exempt from filling the code space.
        if (used > 1 && filled != uint64_t{1} << 32) {
            why = fmt::format("code table {} is not a complete prefix code ({} of its code space used)", book,
                              static_cast<double>(filled) / static_cast<double>(uint64_t{1} << 32));
            return Verdict::Broken;
        }
        uint32_t lookup = 0;
        if (!bits.Read(4, lookup)) return Verdict::Unreadable;
        if (lookup == 1 || lookup == 2) {
            uint32_t skip = 0, valueBits = 0, sequence = 0;
            if (!bits.Read(32, skip) || !bits.Read(32, skip) || !bits.Read(4, valueBits) ||
                !bits.Read(1, sequence))
                return Verdict::Unreadable;
            // The values are not judged, only read past, so that the next table starts at the
            // right bit.
            const uint64_t values = lookup == 1 ? Lookup1Values(entries, dim) : uint64_t{entries} * dim;
            for (uint64_t v = 0; v < values; ++v)
                if (!bits.Read(static_cast<int>(valueBits) + 1, skip)) return Verdict::Unreadable;
        } else if (lookup != 0) {
            return Verdict::Unreadable;
        }
    }
    return Verdict::Fine;
}

}  // namespace

std::optional<std::string> VorbisSetupProblem(std::string_view bytes) {
    // Packets assembled per logical stream from the pages' segment tables.
    std::map<uint32_t, std::string> open;
    // Streams whose setup header was read: their audio packets need not be gathered.
    std::set<uint32_t> checked;
    size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
        const uint32_t serial =
            byte(14) | byte(15) << 8 | byte(16) << 16 | static_cast<uint32_t>(byte(17)) << 24;
        const size_t segments = byte(26);
        size_t data = at + 27 + segments;
        // Keeps the segment table, which byte(27 + s) reads below, inside the bytes.
        if (data > bytes.size()) break;
        const bool gather = !checked.count(serial);
        // Kept in the map between pages, so a packet that runs over a page's end is continued by
        // the stream's next page.
        std::string& packet = open[serial];
        for (size_t s = 0; s < segments; ++s) {
            const size_t length = byte(27 + s);
            if (data + length > bytes.size()) return std::nullopt;
            if (gather) packet.append(bytes.substr(data, length));
            data += length;
            // A segment of 255 bytes means the packet goes on; a shorter one, even of 0, ends it.
            // A packet of 600 bytes comes as 255, 255 and 90, one of 510 as 255, 255 and 0.
            if (length == 255 || !gather) continue;
            if (packet.size() > 7 && packet.compare(0, 7, "\x05vorbis") == 0) {
                std::string why;
                if (CheckCodebooks(std::string_view(packet).substr(7), why) == Verdict::Broken) return why;
                // Reached for Unreadable as well: the stream is not looked at again.
                checked.insert(serial);
            }
            packet.clear();
        }
        at = data;
    }
    return std::nullopt;
}

}  // namespace engine
