#include "Mp3Encoder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <lame/lame.h>

namespace soundgen {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

// 96 kbit/s is transparent enough for short synthetic effects and keeps the files small.
constexpr int kBitrate = 96;

}  // namespace

bool encodeMp3(const std::vector<float>& samples, int sampleRate, std::vector<unsigned char>& out) {
    std::unique_ptr<lame_global_flags, LameCloser> gf(lame_init());
    if (!gf) return false;
    lame_set_num_channels(gf.get(), 1);
    lame_set_mode(gf.get(), MONO);
    lame_set_in_samplerate(gf.get(), sampleRate);
    lame_set_out_samplerate(gf.get(), sampleRate);
    lame_set_brate(gf.get(), kBitrate);
    lame_set_quality(gf.get(), 2);
    lame_set_bWriteVbrTag(gf.get(), 1);
    if (lame_init_params(gf.get()) < 0) return false;

    // LAME's documented worst case: 1.25 × samples + 7200 bytes.
    const int n = static_cast<int>(samples.size());
    out.assign(static_cast<size_t>(n) * 5 / 4 + 7200 + 16384, 0);
    int used = lame_encode_buffer_ieee_float(gf.get(), samples.data(), nullptr, n, out.data(),
                                             static_cast<int>(out.size()));
    if (used < 0) return false;
    int flushed = lame_encode_flush(gf.get(), out.data() + used, static_cast<int>(out.size()) - used);
    if (flushed < 0) return false;
    out.resize(static_cast<size_t>(used + flushed));

    // The first frame LAME wrote is a placeholder for this tag.
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tagSize > sizeof tag || tagSize > out.size()) return false;
    std::copy(tag, tag + tagSize, out.begin());
    return true;
}

}  // namespace soundgen
