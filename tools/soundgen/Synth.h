#pragma once
// A tiny mono synthesiser for the game's sound effects: band-limited tones with glides, FM
// bells and filtered noise, mixed into a track of float samples. Everything is deterministic:
// the noise comes from our own generator, never from the library's distributions.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int SAMPLE_RATE = 44100;

// The frequency of a MIDI note (69 = A4 = 440 Hz).
double note(int midi);

class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double uniform();  // [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    uint64_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// Linear attack, exponential decay (time constant; 0 holds the level) and a linear fade over
// the last `release` seconds so no voice ends in a click.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double release = 0.005;
};

// A pitched voice.
struct Voice {
    double at = 0.0;
    double length = 0.1;
    double from = 440.0;  // Hz; the pitch glides exponentially from `from` to `to`
    double to = 440.0;
    double amp = 0.5;
    Wave wave = Wave::Sine;
    Envelope env{};
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
    double tremoloHz = 0.0;
    double tremoloDepth = 0.0;  // 0..1
    double fmRatio = 0.0;       // a sine modulator at this multiple of the pitch; 0 = none
    double fmIndex = 0.0;       // its depth, fading with the envelope (bells brighten at the strike)
};

// A burst of noise through a high-pass and a low-pass filter whose cut-offs glide.
struct Hiss {
    double at = 0.0;
    double length = 0.1;
    double amp = 0.5;
    Envelope env{};
    double lowPassFrom = 16000.0;
    double lowPassTo = 16000.0;
    double highPassFrom = 20.0;
    double highPassTo = 20.0;
    double tremoloHz = 0.0;
    double tremoloDepth = 0.0;
    uint64_t seed = 1;
};

class Track {
  public:
    explicit Track(double seconds);

    void add(const Voice& voice);
    void add(const Hiss& hiss);
    // Scales the whole track so its loudest sample is `peak` (a silent track stays silent).
    void normalize(double peak);

    const std::vector<float>& samples() const { return samples_; }

  private:
    // The sample range a sound starting at `at` for `length` seconds covers inside the track.
    bool span(double at, double length, std::size_t& first, std::size_t& count) const;

    std::vector<float> samples_;
};

}  // namespace soundgen
