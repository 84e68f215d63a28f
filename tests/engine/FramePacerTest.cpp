// The real-time loop's pacing, on a made-up clock: vsync is trusted only when presents wait, and
// otherwise frames start one display period apart.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/FramePacer.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

using Clock = FramePacer::Clock;

// Runs frames of `work` each whose present takes `present`, starting each when the pacer allows;
// returns when the last one ended.
Clock::time_point RunFrames(FramePacer& pacer, Clock::time_point start, int frames, Clock::duration work,
                            Clock::duration present) {
    Clock::time_point now = start;
    for (int i = 0; i < frames; ++i) {
        now += work + present;
        pacer.FrameDone(now, std::chrono::duration<double>(present).count());
        now = pacer.NextFrameAt(now);
    }
    return now;
}

constexpr auto kSixtieth =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));

// The offscreen driver's case: the swap interval is accepted but a present returns at once. After the
// probe the title's cheap frames run at the display's rate, not thousands a second.
TEST(FramePacerTest, ASwapThatDoesNotWaitIsNotTrusted) {
    FramePacer pacer(true, 60);
    const Clock::time_point t0{};
    Clock::time_point now = RunFrames(pacer, t0, FramePacer::kProbeFrames, 300us, 10us);
    EXPECT_FALSE(pacer.trustsVsync());
    EXPECT_FALSE(pacer.probing());
    const Clock::time_point paced = RunFrames(pacer, now, 600, 300us, 10us);
    EXPECT_NEAR(std::chrono::duration<double>(paced - now).count(), 10.0, 0.05);  // 600 frames at 60 Hz
}

// A present that waits for the display holds the loop back by itself: no sleeping on top.
TEST(FramePacerTest, ASwapThatWaitsIsTrustedUntilItStopsWaiting) {
    FramePacer pacer(true, 60);
    Clock::time_point now =
        RunFrames(pacer, Clock::time_point{}, FramePacer::kProbeFrames, 2ms, kSixtieth - 2ms);
    EXPECT_TRUE(pacer.trustsVsync());
    EXPECT_EQ(pacer.NextFrameAt(now), now);
    // A frame too long now and then is no reason to stop trusting it.
    now = RunFrames(pacer, now, 3, 1ms, 40ms);
    now = RunFrames(pacer, now, 100, 2ms, kSixtieth - 2ms);
    EXPECT_TRUE(pacer.trustsVsync());
    // The compositor stops waiting (the window moved to another output, say): pacing takes over.
    now = RunFrames(pacer, now, FramePacer::kTooSoonFrames, 300us, 10us);
    EXPECT_FALSE(pacer.trustsVsync());
    const Clock::time_point paced = RunFrames(pacer, now, 60, 300us, 10us);
    EXPECT_NEAR(std::chrono::duration<double>(paced - now).count(), 1.0, 0.02);
}

// Refused vsync paces from the first frame, at 60 Hz when the display's rate is unknown; a hitch is
// followed by one frame at once and then the steady rate again, not a burst of catch-up frames.
TEST(FramePacerTest, RefusedVsyncPacesFromTheStartAndAHitchCausesNoBurst) {
    FramePacer pacer(false, 0);
    EXPECT_FALSE(pacer.probing());
    EXPECT_DOUBLE_EQ(pacer.periodSeconds(), 1.0 / 60);
    const Clock::time_point t0{};
    Clock::time_point now = RunFrames(pacer, t0, 60, 1ms, 0us);
    EXPECT_NEAR(std::chrono::duration<double>(now - t0).count(), 1.0, 0.02);

    now += 500ms;  // a hitch inside the next frame
    pacer.FrameDone(now, 0);
    EXPECT_EQ(pacer.NextFrameAt(now), now);
    const Clock::time_point after = RunFrames(pacer, now, 60, 1ms, 0us);
    EXPECT_NEAR(std::chrono::duration<double>(after - now).count(), 1.0, 0.02);

    FramePacer fast(false, 144);
    EXPECT_DOUBLE_EQ(fast.periodSeconds(), 1.0 / 144);
}

}  // namespace
