#pragma once
#include <cstdint>
#include <vector>

// The few instruments every clip is built from. Times are in seconds, frequencies in Hz, sample
// buffers mono float at kRate; everything adds into a buffer, so layering is just calling twice.
// Randomness comes from Rng alone, seeded per clip, so a clip comes out the same on every run.
namespace sfx {

inline constexpr int kRate = 44100;

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next();
    double Uniform();  // [0, 1)
    double Signed();   // [-1, 1)
    int Below(int n);  // 0 .. n-1
private:
    uint64_t s_;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// Attack, hold at peak, then an exponential decay to -60 dB over `decay`; a release of 5 ms
// closes every note, so no note ends on a step.
struct Env {
    double attack = 0.005;
    double hold = 0;
    double decay = 0.3;
    double sustain = 0;  // level the decay settles at (0 = decays to silence)
};

struct ToneSpec {
    double f0 = 440, f1 = 0;  // f1 > 0: an exponential glide from f0 to f1 over the note
    Wave wave = Wave::Sine;
    double amp = 0.5;
    Env env;
    double vibratoHz = 0, vibratoCents = 0;
    double tremoloHz = 0, tremoloDepth = 0;
    double cutoff = 0;  // one-pole low-pass in Hz, 0 = none
};

struct NoiseSpec {
    double amp = 0.5;
    Env env;
    double lo0 = 0, lo1 = 0;  // band-pass centre glide (Hz); 0 = white noise
    double q = 1.0;
    double highpass = 0;  // one-pole high-pass in Hz, 0 = none
};

using Buffer = std::vector<float>;

void EnsureLength(Buffer& b, double seconds);
double Envelope(const Env& e, double t, double length);
void Tone(Buffer& b, double start, double length, const ToneSpec& s);
void Noise(Buffer& b, double start, double length, const NoiseSpec& s, Rng& rng);
// A struck bar: a few partials that die away, the higher ones sooner.
void Bell(Buffer& b, double start, double freq, double length, double amp);
// An electric-piano-like note: sine with a touch of a decaying second and third partial.
void Keys(Buffer& b, double start, double freq, double length, double amp);
void Kick(Buffer& b, double start, double amp);
void Snare(Buffer& b, double start, double amp, Rng& rng);
void HiHat(Buffer& b, double start, double amp, bool open, Rng& rng);
void Tom(Buffer& b, double start, double freq, double amp);

// A short room after the dry sound, `wet` of the level; lengthens the buffer by its tail.
void Room(Buffer& b, double wet);

double Midi(double note);  // 69 = A4 = 440 Hz

// Drops trailing near-silence, lets the end die away over a release and scales the peak to `peak`.
void Finish(Buffer& b, double peak);
double Peak(const Buffer& b);

}  // namespace sfx
