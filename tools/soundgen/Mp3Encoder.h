#pragma once
// Encodes a mono track to MP3 with LAME, with the LAME tag in front so decoders that honour
// it trim the encoder's padding and the effect starts without a gap.

#include <vector>

namespace soundgen {

// False when LAME refuses the settings or the data; `out` is then unspecified.
bool encodeMp3(const std::vector<float>& samples, int sampleRate, std::vector<unsigned char>& out);

}  // namespace soundgen
