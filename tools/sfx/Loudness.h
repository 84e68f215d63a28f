#pragma once
// Loudness as a listener hears it: K-weighted mean square in 400 ms windows (the loudest one is the
// momentary maximum), a gated integrated loudness for long material, and the true peak between
// samples by 4x oversampling. Shared by make_sfx (which levels clips by it), sound_levels and the
// tests. A mono clip is measured as the game plays it: the same signal on both speakers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace loudness {

struct Levels {
    double momentaryMax = -120;  // LUFS
    double integrated = -120;    // LUFS, gated
    double truePeak = -120;      // dBTP
    double samplePeak = -120;    // dBFS
};

inline double Db(double v) {
    return v > 0 ? 20 * std::log10(v) : -120.0;
}

// Mean square (K-weighted, summed over the channels) to LUFS.
inline double Lufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -120;
}

namespace detail {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a high shelf for the head, a high-pass under the bass), derived for
// any rate from their analogue corner frequencies.
inline Biquad Shelf(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

inline Biquad HighPass(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// Windowed-sinc interpolation at the three points between two samples.
inline double TruePeak(const float* s, size_t frames, int channels, int c) {
    constexpr int kHalf = 12, kUp = 4;
    static const std::vector<double> kernel = [] {
        std::vector<double> k(static_cast<size_t>(kUp * 2 * kHalf));
        for (int p = 1; p < kUp; ++p)
            for (int t = -kHalf + 1; t <= kHalf; ++t) {
                const double x = t - static_cast<double>(p) / kUp;  // distance to the tap
                const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (kHalf + 1));
                k[static_cast<size_t>(p * 2 * kHalf + t + kHalf - 1)] = sinc * w;
            }
        return k;
    }();
    double peak = 0;
    auto at = [&](long i) {
        return i < 0 || i >= static_cast<long>(frames)
                   ? 0.0
                   : static_cast<double>(s[static_cast<size_t>(i) * channels + c]);
    };
    for (size_t i = 0; i < frames; ++i) {
        peak = std::max(peak, std::abs(at(static_cast<long>(i))));
        for (int p = 1; p < kUp; ++p) {
            double v = 0;
            for (int t = -kHalf + 1; t <= kHalf; ++t)
                v +=
                    at(static_cast<long>(i) + t) * kernel[static_cast<size_t>(p * 2 * kHalf + t + kHalf - 1)];
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

}  // namespace detail

// Interleaved samples; truePeak may be skipped for long material where only loudness matters.
inline Levels Measure(const float* samples, size_t frames, int channels, int rate, bool truePeak = true) {
    Levels out;
    if (frames == 0 || channels <= 0) return out;
    // Mean square per 10 ms step, summed over the channels (mono counts twice: both speakers).
    const size_t step = static_cast<size_t>(rate / 100);
    const size_t steps = (frames + step - 1) / step;
    std::vector<double> energy(steps, 0);
    double sp = 0;
    for (int c = 0; c < channels; ++c) {
        detail::Biquad a = detail::Shelf(rate), b = detail::HighPass(rate);
        for (size_t i = 0; i < frames; ++i) {
            const double x = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            sp = std::max(sp, std::abs(x));
            const double y = b.Step(a.Step(x));
            energy[i / step] += y * y * (channels == 1 ? 2 : 1);
        }
    }
    // 400 ms windows every 10 ms; a clip shorter than a window is heard in one window with silence after.
    std::vector<double> blocks;
    const size_t win = 40;
    for (size_t first = 0; first == 0 || first + win <= steps; ++first) {
        double e = 0;
        for (size_t k = first; k < std::min(steps, first + win); ++k) e += energy[k];
        const double ms = e / static_cast<double>(win * step);
        out.momentaryMax = std::max(out.momentaryMax, Lufs(ms));
        if (first % 10 == 0) blocks.push_back(ms);  // 75 % overlap for the gated figure
    }
    // Gating: absolute at -70 LUFS, then 10 LU under the mean of what passed.
    double sum = 0;
    size_t n = 0;
    for (double ms : blocks)
        if (Lufs(ms) > -70) sum += ms, ++n;
    if (n > 0) {
        const double gate = Lufs(sum / static_cast<double>(n)) - 10;
        sum = 0;
        n = 0;
        for (double ms : blocks)
            if (Lufs(ms) > gate) sum += ms, ++n;
        if (n > 0) out.integrated = Lufs(sum / static_cast<double>(n));
    }
    out.samplePeak = Db(sp);
    if (truePeak) {
        double tp = 0;
        for (int c = 0; c < channels; ++c) tp = std::max(tp, detail::TruePeak(samples, frames, channels, c));
        out.truePeak = Db(tp);
    } else {
        out.truePeak = out.samplePeak;
    }
    return out;
}

inline Levels Measure(const std::vector<float>& interleaved, int channels, int rate, bool truePeak = true) {
    return Measure(interleaved.data(), interleaved.size() / static_cast<size_t>(std::max(1, channels)),
                   channels, rate, truePeak);
}

}  // namespace loudness
