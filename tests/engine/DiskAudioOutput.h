#pragma once
// Hears the real SDL_mixer backend through SDL's disk audio driver, which writes the mixed output to
// a file at the pace of a real device. Listen runs real-time frames and returns what was written
// meanwhile; Settle lets a change (mute, pause, a new sound) reach the output first.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerAudioBackend.h"

namespace deskraid_test {

struct Heard {
    double left = 0, right = 0;  // RMS, full scale 1
    double peak = 0;
    bool silent() const { return peak == 0; }
    double level() const { return std::sqrt(0.5 * (left * left + right * right)); }
};

class DiskAudioOutput {
public:
    // Points the disk driver at a file of this test's own; call before opening the backend.
    DiskAudioOutput() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        file_ = std::filesystem::path(::testing::TempDir()) / (name + ".disk-audio.raw");
        std::filesystem::remove(file_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    ~DiskAudioOutput() {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }

    // Opens the real backend and installs it; false (with the reason in error) when it cannot.
    bool Install(std::string* error) {
        auto backend = engine::SdlMixerAudioBackend::Open(error);
        if (!backend) return false;
        engine::Audio::SetBackend(std::move(backend));
        return true;
    }

    Heard Listen(engine::FrameLoop& loop, double seconds) {
        Run(loop, seconds);
        return Measure(Take());
    }
    void Settle(engine::FrameLoop& loop) {
        Run(loop, 0.12);
        Take();
    }
    // Several windows in a row, for levels that change over time.
    std::vector<Heard> ListenInWindows(engine::FrameLoop& loop, double window, int count) {
        std::vector<Heard> out;
        for (int i = 0; i < count; ++i) out.push_back(Listen(loop, window));
        return out;
    }

private:
    static void Run(engine::FrameLoop& loop, double seconds) {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        auto last = start;
        while (clock::now() - start < std::chrono::duration<double>(seconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
            const auto now = clock::now();
            loop.Frame(std::chrono::duration<float>(now - last).count());
            last = now;
        }
    }

    std::vector<int16_t> Take() {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(0, std::ios::end);
        const auto size = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
        const size_t end = size - size % 4;  // whole stereo frames only
        std::vector<int16_t> out;
        if (end > offset_) {
            out.resize((end - offset_) / 2);
            in.seekg(static_cast<std::streamoff>(offset_));
            in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(end - offset_));
            offset_ = end;
        }
        return out;
    }

    static Heard Measure(const std::vector<int16_t>& s) {
        Heard h;
        double l = 0, r = 0;
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const double a = s[i] / 32768.0, b = s[i + 1] / 32768.0;
            l += a * a;
            r += b * b;
            h.peak = std::max({h.peak, std::abs(a), std::abs(b)});
        }
        const double frames = std::max<size_t>(1, s.size() / 2);
        h.left = std::sqrt(l / frames);
        h.right = std::sqrt(r / frames);
        return h;
    }

    std::filesystem::path file_;
    size_t offset_ = 0;
};

}  // namespace deskraid_test
