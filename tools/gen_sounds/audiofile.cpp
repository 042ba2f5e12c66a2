/*
 * Encodes float sample channels into an Ogg Vorbis file and a Buffer into a 16-bit PCM WAV file.
 * Both writers open through OpenForWriting, which creates any missing parent directories. The Ogg
 * path initialises the VBR encoder, writes the three header packets on their own pages, then feeds
 * audio in chunks and drains packets into pages until a page marks the stream's end. The WAV path
 * builds the whole file in memory and writes it with one call.
 */
#include "audiofile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace gs {

namespace {

// Directories are created first so a path into a new folder can open; create_directories throws on
// failure instead of returning null.
FILE* OpenForWriting(const std::string& path) {
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    return std::fopen(path.c_str(), "wb");
}

}  // namespace

bool WriteOggChannels(const std::string& path, const std::vector<const std::vector<float>*>& channels, int rate,
                      float quality, const std::string& title) {
    if (channels.empty())
        return false;
    // Only the first channel sets the frame count; every other channel is read at the same
    // indices, so each must hold at least this many samples.
    const std::size_t frames = channels[0]->size();
    FILE* f = OpenForWriting(path);
    if (!f)
        return false;

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, static_cast<long>(channels.size()), rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "Velmora content pack");
    vorbis_comment_add_tag(&vc, "LICENSE", "CC BY 4.0");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x56454C4D);  // fixed serial: identical files on every run

    ogg_packet header, headerComm, headerCode;
    // The header packets must precede all audio, so the flush below forces them onto pages of
    // their own before any audio page is made.
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    bool ok = true;
    // Once a write comes up short, ok stays false and later writes are skipped, but encoding still
    // runs to the end so that every encoder structure is cleared.
    auto writePage = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, page.header_len, f) == static_cast<size_t>(page.header_len);
        ok = ok && std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
    };
    while (ogg_stream_flush(&os, &og) != 0)
        writePage(og);

    const std::size_t chunk = 1024;
    std::size_t pos = 0;
    bool eos = false, ended = false;
    while (!eos) {
        // With 2500 frames the chunks are 1024, 1024 and 452, and then n is 0.
        std::size_t n = std::min(chunk, frames - pos);
        // The first empty chunk signals end of input with a zero-length write; the loop then
        // drains until a page carries the end mark, and `ended` stops a second pass if none
        // arrives.
        if (n == 0) {
            if (ended)
                break;  // the encoder gave its last page without an end mark
            vorbis_analysis_wrote(&vd, 0);
            ended = true;
        } else {
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t c = 0; c < channels.size(); ++c)
                for (std::size_t i = 0; i < n; ++i)
                    in[c][i] = std::clamp((*channels[c])[pos + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // Each block that is ready is analysed and passed through the bitrate manager; its packets
        // are paged out as soon as they fill a page.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // The file is closed even when a write failed; the result is true only if both the writes and
    // the close succeeded.
    return std::fclose(f) == 0 && ok;
}

bool WriteOgg(const std::string& path, const Buffer& buf, float quality, const std::string& title) {
    return WriteOggChannels(path, {&buf.left, &buf.right}, kRate, quality, title);
}

bool WriteWav(const std::string& path, const Buffer& buf) {
    FILE* f = OpenForWriting(path);
    if (!f)
        return false;
    const auto frames = static_cast<std::uint32_t>(buf.Frames());
    // Each frame is two channels of two bytes, so 44100 frames give 176400 data bytes and a RIFF
    // size of 176436.
    const std::uint32_t dataBytes = frames * 4;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    // Each tag literal must have exactly four characters, because exactly four bytes are copied.
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    // Fields are little-endian, low byte first.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(2);  // stereo
    u32(kRate);
    // The byte rate and the block align of 4 both follow from 2 channels of 16 bits.
    u32(kRate * 4);
    u16(4);
    u16(16);
    text("data");
    u32(dataBytes);
    auto sample = [&](float x) {
        // A sample of 0.5 becomes lround(16383.5) = 16384, and -1 becomes -32767, so -32768 is
        // never produced.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<std::uint16_t>(v));
    };
    // Frames are interleaved left then right; the right channel is read at the same index, so it
    // must be at least as long as Frames().
    for (std::size_t i = 0; i < buf.Frames(); ++i) {
        sample(buf.left[i]);
        sample(buf.right[i]);
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace gs
