/*
 * Encodes a mono buffer in memory, then hands the finished bytes over to be written as one file.
 * Samples go in chunks to the Vorbis analysis, which yields blocks, then packets, then Ogg pages
 * appended to one string. The three header packets must enter the stream before any sound does.
 */
#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "tools/common/FileWrite.h"

namespace soundgen {

namespace {

int serialOf(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h & 0x7fffffff);
}

void append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

std::string encodeOgg(const std::vector<float>& samples, int sampleRate, float quality, const std::string& name) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, sampleRate, std::clamp(quality, -0.1f, 1.0f)) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serialOf(name));

    std::string out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // The headers end on a page of their own, so the sound starts on a fresh page.
    while (ogg_stream_flush(&os, &page) != 0) append(out, page);

    constexpr size_t kChunk = 4096;
    bool ended = false;
    // 10000 samples go in as 4096, 4096, 1808 and then 0; the zero-length write marks the end, and
    // an empty input gets there on its first pass.
    for (size_t at = 0; !ended;) {
        const size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // the end of the sound
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Stops after the end marker even when no last page has come out yet; the flush below
        // collects what is left.
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&os, &page) != 0) append(out, page);

    // Clears the users before what they use: the block and the analysis state refer to vi, so it
    // goes last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality) {
    // The serial comes from the file name without folder or extension, so a/loop.ogg and
    // b/loop.ogg both use loop.
    const std::string bytes =
        encodeOgg(samples, sampleRate, quality, std::filesystem::path(path).stem().string());
    // An empty result means the encoder refused the settings, and then nothing is written to path.
    return !bytes.empty() && tools::writeFileReplacing(path, bytes);
}

}  // namespace soundgen
