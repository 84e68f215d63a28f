/*
 * Turns float samples into an Ogg Vorbis stream held in memory, and separately puts bytes on disk.
 * EncodeVorbis feeds the encoder block by block; the packets it returns go into an Ogg stream,
 * whose pages Append collects in a string. An empty string means the encoder refused the settings,
 * so a caller has to test for it before handing the bytes to WriteFileAtomically, which knows
 * nothing of audio.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace sfx {

namespace {
void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}
}  // namespace

std::string EncodeVorbis(const std::vector<std::vector<float>>& channels, int sampleRate, float quality,
                         const std::string& title) {
    const int nch = static_cast<int>(channels.size());
    // The first channel sets the length for the rest, so a shorter one would be read past its end.
    const long frames = channels.empty() ? 0 : static_cast<long>(channels[0].size());
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nch, sampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ENCODER", "desk-raid make_sfx");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x44524B53);

    std::string out;
    ogg_packet header, comments, codebooks;
    // Vorbis needs its three header packets first. The flush below forces them out, so audio
    // starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    constexpr long kBlock = 1024;
    long done = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames give blocks of 1024, 1024 and 452, then 0, which tells the encoder that the
        // input has ended.
        const long n = std::min(kBlock, frames - done);
        if (n <= 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (int c = 0; c < nch; ++c)
                for (long i = 0; i < n; ++i)
                    buffer[c][i] = channels[static_cast<size_t>(c)][static_cast<size_t>(done + i)];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        // Blocks are drained to packets and packets to pages before more input is written.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // If the input has ended without an end-of-stream page, the remaining pages are flushed
        // and the loop is stopped here.
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the file before the rename. A failed open also shows up in the
        // test after the write.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            if (error) *error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // The message is built before remove, which overwrites ec.
        if (error) *error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace sfx
