/*
 * Turns descriptions of tones and noise into samples and mixes them by addition into a track whose
 * length is fixed at construction. Each add asks span for the part of the sound that fits, then
 * computes it sample by sample from a glide, an envelope, a tremolo and either an oscillator or
 * filtered noise. Phases and filter memory are local to one add, so sounds don't influence each
 * other. Normalizing comes after the last add, since the sums may exceed 1.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Harmonics of square, saw and triangle stop here: high enough to sound bright, low enough
// to keep the encoder's low-pass from ringing.
constexpr double kHarmonicLimit = 12000.0;

// The decay counts from the start of the sound, so it already runs during the attack: with both at
// 0.12 s the level peaks at about 0.37, not 1.
double envelopeAt(const Envelope& env, double t, double length) {
    double level = env.attack > 0.0 ? std::min(1.0, t / env.attack) : 1.0;
    if (env.decay > 0.0) level *= std::exp(-t / env.decay);
    double left = length - t;
    if (env.release > 0.0 && left < env.release) level *= std::max(0.0, left / env.release);
    return level;
}

// One cycle of a band-limited wave at phase `phase`, with the harmonics below the limit only.
double waveAt(Wave wave, double phase, double freq) {
    if (wave == Wave::Sine) return std::sin(phase);
    // At 880 Hz this gives 13 harmonics. The inner max avoids a division by zero, and the outer
    // one keeps the fundamental even above the limit.
    int harmonics = std::max(1, static_cast<int>(kHarmonicLimit / std::max(freq, 1.0)));
    double sum = 0.0;
    for (int k = 1; k <= harmonics; ++k) {
        switch (wave) {
            case Wave::Square:
                if (k % 2 == 1) sum += std::sin(k * phase) / k;
                break;
            case Wave::Saw:
                sum += std::sin(k * phase) / k;
                break;
            case Wave::Triangle:
                // Odd harmonics alternate in sign: k = 1 adds, 3 subtracts, 5 adds.
                if (k % 2 == 1) sum += ((k / 2) % 2 == 0 ? 1.0 : -1.0) * std::sin(k * phase) / (k * k);
                break;
            case Wave::Sine:
                break;
        }
    }
    switch (wave) {
        case Wave::Square:
            return sum * 4.0 / kPi * 0.8;
        case Wave::Saw:
            return sum * 2.0 / kPi * 0.8;
        case Wave::Triangle:
            return sum * 8.0 / (kPi * kPi);
        case Wave::Sine:
            break;
    }
    return sum;
}

double tremolo(double hz, double depth, double t) {
    if (hz <= 0.0 || depth <= 0.0) return 1.0;
    // Swings between 1 and 1 - depth, starting at full level.
    return 1.0 - depth * 0.5 * (1.0 - std::cos(kTwoPi * hz * t));
}

double onePoleCoefficient(double cutoff) {
    return 1.0 - std::exp(-kTwoPi * cutoff / SAMPLE_RATE);
}

// Both ends must be above zero, as the glide works by ratio: halfway from 100 to 400 is 200.
double glide(double from, double to, double fraction) {
    return from * std::pow(to / from, fraction);
}

}  // namespace

double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Rng::uniform() {
    // splitmix64: tiny, fast, and the same numbers everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits over 2^53 fit a double exactly, so the result stays below 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

Track::Track(double seconds) : samples_(static_cast<size_t>(std::lround(seconds * SAMPLE_RATE)), 0.0f) {}

bool Track::span(double at, double length, size_t& first, size_t& count) const {
    first = static_cast<size_t>(std::max(0l, std::lround(at * SAMPLE_RATE)));
    // Checked before the subtraction below, which would otherwise wrap around for a start past the
    // end.
    if (first >= samples_.size()) return false;
    count = std::min(samples_.size() - first, static_cast<size_t>(std::lround(length * SAMPLE_RATE)));
    return count > 0;
}

void Track::add(const Voice& v) {
    size_t first = 0;
    size_t count = 0;
    if (!span(v.at, v.length, first, count)) return;
    double phase = 0.0;
    double modPhase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // Uses the full length, not the clipped count, so a voice cut by the track keeps its pitch
        // curve.
        double freq = glide(v.from, v.to, t / v.length);
        if (v.vibratoHz > 0.0) freq *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
        double env = envelopeAt(v.env, t, v.length);
        double shifted = phase;
        if (v.fmRatio > 0.0) {
            shifted += v.fmIndex * env * std::sin(modPhase);
            modPhase = std::fmod(modPhase + kTwoPi * freq * v.fmRatio / SAMPLE_RATE, kTwoPi);
        }
        double s = waveAt(v.wave, shifted, freq) * env * tremolo(v.tremoloHz, v.tremoloDepth, t);
        samples_[first + i] += static_cast<float>(v.amp * s);
        // Adding up the phase step by step keeps the wave continuous while the frequency changes;
        // computing it from freq * t would bend the pitch wrongly.
        phase = std::fmod(phase + kTwoPi * freq / SAMPLE_RATE, kTwoPi);
    }
}

void Track::add(const Hiss& h) {
    size_t first = 0;
    size_t count = 0;
    if (!span(h.at, h.length, first, count)) return;
    Rng rng(h.seed);
    // Two poles each way: steep enough to give the noise a colour.
    double lowA = 0.0, lowB = 0.0, highA = 0.0, highB = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double fraction = t / h.length;
        double x = rng.between(-1.0, 1.0);
        double hp = onePoleCoefficient(glide(h.highPassFrom, h.highPassTo, fraction));
        // Each high-pass stage tracks the slow part of its input and subtracts it; the low-pass
        // stages keep the slow part instead.
        highA += hp * (x - highA);
        double y = x - highA;
        highB += hp * (y - highB);
        y -= highB;
        double lp = onePoleCoefficient(glide(h.lowPassFrom, h.lowPassTo, fraction));
        lowA += lp * (y - lowA);
        lowB += lp * (lowA - lowB);
        double s = lowB * envelopeAt(h.env, t, h.length) * tremolo(h.tremoloHz, h.tremoloDepth, t);
        samples_[first + i] += static_cast<float>(h.amp * s);
    }
}

void Track::normalize(double peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale by, and dividing by it would fail.
    if (loudest <= 0.0f) return;
    float scale = static_cast<float>(peak / loudest);
    for (float& s : samples_) s *= scale;
}

}  // namespace soundgen
