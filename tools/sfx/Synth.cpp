#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRelease = 0.005;

// Removes the step a naive saw or square makes at its discontinuity (polynomial band-limiting),
// which keeps high notes from sounding gritty.
double PolyBlep(double t, double dt) {
    // t is the phase and dt the phase step per sample, so only the samples next to the wrap are
    // corrected. With dt = 0.01, t = 0.005 gives -0.25 and t = 0.995 gives 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double Oscillator(Wave w, double phase, double dt) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1 - 4 * std::abs(phase - 0.5);
        case Wave::Saw:
            return 2 * phase - 1 - PolyBlep(phase, dt);
        case Wave::Square:
        case Wave::Pulse25: {
            const double width = w == Wave::Square ? 0.5 : 0.25;
            double v = phase < width ? 1 : -1;
            v += PolyBlep(phase, dt);
            // The shift by 1 - width moves the falling edge to phase 0, where PolyBlep expects the
            // jump; subtracted because this edge goes down.
            v -= PolyBlep(std::fmod(phase + 1 - width, 1.0), dt);
            v -= 2 * width - 1;  // a narrow pulse sits off centre; no offset reaches the mix
            return v * 0.7;
        }
    }
    return 0;
}

size_t Index(double seconds) {
    return static_cast<size_t>(std::max(0.0, std::round(seconds * kRate)));
}
}  // namespace

uint64_t Rng::Next() {
    // A state of zero would stay zero for good; the + 1 in the constructor makes seed 0 start from
    // 1.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
}
double Rng::Uniform() {
    // The top 53 bits fit a double exactly, and dividing by 2^53 keeps the largest result below 1.
    return static_cast<double>(Next() >> 11) / 9007199254740992.0;
}
double Rng::Signed() {
    return Uniform() * 2 - 1;
}
int Rng::Below(int n) {
    return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n));
}

double Midi(double note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

void EnsureLength(Buffer& b, double seconds) {
    if (b.size() < Index(seconds)) b.resize(Index(seconds), 0.0f);
}

double Envelope(const Env& e, double t, double length) {
    double v;
    if (t < e.attack) {
        v = t / e.attack;
    } else if (t < e.attack + e.hold) {
        v = 1;
    } else {
        const double d = t - e.attack - e.hold;
        // exp(-6.9) is about 0.001, the -60 dB point. Halfway through the decay, with sustain 0,
        // the level is about 0.032. A decay of 0 drops straight to the sustain level.
        const double fall = e.decay > 0 ? std::exp(-6.9 * d / e.decay) : 0;
        v = e.sustain + (1 - e.sustain) * fall;
    }
    // The release scales whichever stage the note is in: 2.5 ms before the end the level is
    // halved. A note shorter than 5 ms therefore never reaches full level.
    const double left = length - t;
    if (left < kRelease) v *= std::max(0.0, left / kRelease);
    return v;
}

void Tone(Buffer& b, double start, double length, const ToneSpec& s) {
    EnsureLength(b, start + length);
    const size_t first = Index(start), n = Index(length);
    double phase = 0, lp = 0;
    const double lpCoef = s.cutoff > 0 ? 1 - std::exp(-kTwoPi * s.cutoff / kRate) : 1;
    // Start, length and their sum are rounded separately, so first + n can pass the end of the
    // buffer by a sample; the second test drops it.
    for (size_t i = 0; i < n && first + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double f = s.f0;
        // Equal times give equal pitch ratios: a glide from 140 to 42 Hz passes about 77 Hz
        // halfway, not 91.
        if (s.f1 > 0) f = s.f0 * std::pow(s.f1 / s.f0, t / length);
        if (s.vibratoHz > 0) f *= std::exp2(s.vibratoCents / 1200 * std::sin(kTwoPi * s.vibratoHz * t));
        const double dt = f / kRate;
        double v = Oscillator(s.wave, phase, dt);
        // The phase is summed step by step rather than computed from t, so a glide or vibrato
        // bends the pitch without a jump in the waveform.
        phase += dt;
        phase -= std::floor(phase);
        lp += lpCoef * (v - lp);
        double amp = s.amp * Envelope(s.env, t, length);
        if (s.tremoloHz > 0) amp *= 1 - s.tremoloDepth * 0.5 * (1 - std::cos(kTwoPi * s.tremoloHz * t));
        b[first + i] += static_cast<float>(lp * amp);
    }
}

namespace {
// A band-pass of unit gain at its centre; two in a row fall 12 dB an octave on either side, so white
// noise through them is a band and not hiss with a bump in it.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Tune(double fc, double q) {
        const double w = kTwoPi * std::min(fc, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double Step(double x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
}  // namespace

void Noise(Buffer& b, double start, double length, const NoiseSpec& s, Rng& rng) {
    EnsureLength(b, start + length);
    const size_t first = Index(start), n = Index(length);
    double hpPrev = 0, hpOut = 0;
    BandPass bp1, bp2;
    const double hpCoef = s.highpass > 0 ? std::exp(-kTwoPi * s.highpass / kRate) : 0;
    for (size_t i = 0; i < n && first + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = rng.Signed();
        if (s.lo0 > 0) {
            if (i % 16 == 0) {  // the centre glides; retuned often enough not to step
                const double fc = s.lo1 > 0 ? s.lo0 * std::pow(s.lo1 / s.lo0, t / length) : s.lo0;
                bp1.Tune(fc, s.q);
                bp2.Tune(fc, s.q);
            }
            // Narrow bands pass less of white noise's power; q brings it back to about the same level.
            v = bp2.Step(bp1.Step(v)) * 2.2 * std::sqrt(s.q);
        }
        if (s.highpass > 0) {
            hpOut = hpCoef * (hpOut + v - hpPrev);
            hpPrev = v;
            v = hpOut;
        }
        b[first + i] += static_cast<float>(v * s.amp * Envelope(s.env, t, length));
    }
}

void Bell(Buffer& b, double start, double freq, double length, double amp) {
    struct Partial {
        double ratio, level, decay;
    };
    static constexpr Partial kPartials[] = {
        {1, 1, 1}, {2.0, 0.45, 0.6}, {3.01, 0.25, 0.4}, {4.17, 0.15, 0.25}};
    for (const Partial& p : kPartials) {
        // Partials near or above half the sample rate would fold back as false tones. At 5000 Hz
        // the 4.17 partial (20850 Hz) is dropped, while 3.01 (15050 Hz) stays.
        if (freq * p.ratio > kRate * 0.45) continue;
        ToneSpec s;
        s.f0 = freq * p.ratio;
        s.amp = amp * p.level;
        s.env = {0.002, 0, length * p.decay, 0};
        Tone(b, start, length, s);
    }
}

void Keys(Buffer& b, double start, double freq, double length, double amp) {
    ToneSpec s;
    s.f0 = freq;
    s.amp = amp;
    s.env = {0.008, 0.02, length * 1.6, 0.0};
    Tone(b, start, length, s);
    s.f0 = freq * 2;
    s.amp = amp * 0.3;
    s.env = {0.004, 0, length * 0.5, 0};
    Tone(b, start, length, s);
    s.f0 = freq * 3;
    s.amp = amp * 0.12;
    s.env = {0.002, 0, length * 0.25, 0};
    Tone(b, start, length, s);
}

void Kick(Buffer& b, double start, double amp) {
    ToneSpec s;
    s.f0 = 140;
    s.f1 = 42;
    s.amp = amp;
    s.env = {0.001, 0.01, 0.28, 0};
    Tone(b, start, 0.3, s);
    s.f0 = 900;
    s.f1 = 200;
    s.amp = amp * 0.25;
    s.env = {0.0005, 0, 0.012, 0};
    Tone(b, start, 0.02, s);  // the beater's click
}

void Snare(Buffer& b, double start, double amp, Rng& rng) {
    ToneSpec body;
    body.f0 = 220;
    body.f1 = 160;
    body.amp = amp * 0.5;
    body.env = {0.001, 0, 0.09, 0};
    Tone(b, start, 0.1, body);
    NoiseSpec n;
    n.amp = amp * 0.7;
    n.env = {0.001, 0, 0.18, 0};
    n.lo0 = 3500;
    n.q = 0.7;
    Noise(b, start, 0.2, n, rng);
}

void HiHat(Buffer& b, double start, double amp, bool open, Rng& rng) {
    NoiseSpec n;
    n.amp = amp;
    n.env = {0.0005, 0, open ? 0.25 : 0.045, 0};
    n.highpass = 7000;
    Noise(b, start, open ? 0.28 : 0.06, n, rng);
}

void Tom(Buffer& b, double start, double freq, double amp) {
    ToneSpec s;
    s.f0 = freq * 1.4;
    s.f1 = freq;
    s.amp = amp;
    s.env = {0.001, 0, 0.3, 0};
    Tone(b, start, 0.32, s);
}

void Room(Buffer& b, double wet) {
    // A small room: four combs a few tens of milliseconds apart into two all-passes. Sized in
    // samples at kRate, so the same on every run.
    static constexpr size_t kCombs[] = {1116, 1277, 1422, 1557};
    static constexpr size_t kPasses[] = {225, 556};
    const size_t tail = Index(0.35);
    const size_t n = b.size();
    b.resize(n + tail, 0.0f);
    Buffer out(b.size(), 0.0f);
    for (size_t d : kCombs) {
        std::vector<double> line(d, 0.0);
        double damp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const double y = line[i % d];
            damp = y * 0.6 + damp * 0.4;  // highs die sooner, as on walls
            line[i % d] = b[i] + damp * 0.62;
            out[i] += static_cast<float>(y * 0.25);
        }
    }
    for (size_t d : kPasses) {
        std::vector<double> line(d, 0.0);
        for (size_t i = 0; i < out.size(); ++i) {
            const double buffered = line[i % d];
            const double x = out[i];
            line[i % d] = x + buffered * 0.5;
            out[i] = static_cast<float>(buffered - x * 0.5);
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(b[i] + out[i] * wet);
}

double Peak(const Buffer& b) {
    double p = 0;
    for (float v : b) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

void Finish(Buffer& b, double peak) {
    const double p = Peak(b);
    if (p <= 0) return;
    const float quiet = static_cast<float>(p * 0.001);  // -60 dB under the peak
    size_t end = b.size();
    while (end > 0 && std::abs(b[end - 1]) < quiet) --end;
    b.resize(std::min(b.size(), end + Index(0.01)));
    // A release over the last stretch (up to 200 ms, a third of a short clip): a note still held at
    // the end dies away instead of stopping, and a tail that has decayed already is not changed.
    const size_t fade = std::min(Index(0.2), b.size() / 3);
    for (size_t i = 0; i < fade; ++i) {
        const double s = std::sin(std::numbers::pi / 2 * static_cast<double>(i) / static_cast<double>(fade));
        b[b.size() - 1 - i] *= static_cast<float>(s * s);
    }
    const double scale = peak / p;
    for (float& v : b) v = static_cast<float>(v * scale);
}

}  // namespace sfx
