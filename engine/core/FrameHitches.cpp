/*
 * Takes the time at set points of each frame and prints those over a threshold, with a summary at
 * the end. The static functions share one State, set up from the environment on first use. The
 * frame loop calls BeginFrame, BeginRender, AfterRender and EndFrame in that order; notes gathered
 * on the way go out with the next EndFrame.
 */
#include "engine/core/FrameHitches.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

struct State {
    bool on = false;
    double thresholdMs = 50;
    Clock::time_point runStart, frameStart, renderStart, renderEnd;
    double cpuStart = 0;
    long frame = 0, slow = 0;
    double worstMs = 0;
    long worstFrame = 0;
    bool finished = false;
    std::string notes;
};

State& S() {
    static State s = [] {
        State st;
        // Unset or empty leaves it off. A 0 turns it on and reports any frame longer than 0 ms.
        if (const char* v = std::getenv("DESKRAID_SLOW_FRAMES"); v && *v) {
            char* end = nullptr;
            const double ms = std::strtod(v, &end);
            if (end != v && ms >= 0) {
                st.on = true;
                st.thresholdMs = ms;
            } else {
                std::fprintf(stderr, "desk-raid: DESKRAID_SLOW_FRAMES='%s' is no number of milliseconds\n",
                             v);
            }
        }
        st.runStart = Clock::now();
        return st;
    }();
    return s;
}

// Counts the calling thread only, so BeginFrame and EndFrame have to run on the same one for their
// difference to mean anything.
double ThreadCpuMs() {
#ifdef __EMSCRIPTEN__
    return 0;  // one thread: the wall clock says it all
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
#endif
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

bool FrameHitches::enabled() {
    return S().on;
}

void FrameHitches::Note(std::string_view what) {
    State& s = S();
    if (!s.on) return;
    if (!s.notes.empty()) s.notes += "; ";
    s.notes += what;
}

void FrameHitches::BeginFrame() {
    State& s = S();
    if (!s.on) return;
    // All three are set, so a frame that never renders shows no render time left over from the one
    // before; its time goes to "end".
    s.frameStart = s.renderStart = s.renderEnd = Clock::now();
    s.cpuStart = ThreadCpuMs();
}

void FrameHitches::BeginRender() {
    State& s = S();
    if (s.on) s.renderStart = s.renderEnd = Clock::now();
}

void FrameHitches::AfterRender() {
    State& s = S();
    if (s.on) s.renderEnd = Clock::now();
}

void FrameHitches::EndFrame(double presentSeconds, const Drawn& r) {
    State& s = S();
    if (!s.on) return;
    const auto end = Clock::now();
    const double ms = Ms(end - s.frameStart);
    ++s.frame;
    // Tracked for fast frames too, so the summary has a worst frame even when none was slow.
    if (ms > s.worstMs) {
        s.worstMs = ms;
        s.worstFrame = s.frame;
    }
    if (ms > s.thresholdMs) {
        ++s.slow;
        // The present falls between renderStart and renderEnd, so it is taken off the render time
        // below: a span of 285.2 ms with a present of 282.1 prints as render 3.1.
        const double presentMs = presentSeconds * 1e3;
        fmt::print(stderr,
                   "slow frame {} at {:.2f} s: {:.1f} ms (update {:.1f}, render {:.1f}, "
                   "present {:.1f}, end {:.1f}; main thread cpu {:.1f})\n"
                   "  draws {}, triangles {}k (shadow {}k), glyphs {}, uploads {}{}{}\n",
                   s.frame, Ms(s.frameStart - s.runStart) / 1e3, ms, Ms(s.renderStart - s.frameStart),
                   Ms(s.renderEnd - s.renderStart) - presentMs, presentMs, Ms(end - s.renderEnd),
                   ThreadCpuMs() - s.cpuStart, r.drawCalls, r.triangles / 1000, r.shadowTriangles / 1000,
                   r.glyphsRasterised, r.textureUploads, s.notes.empty() ? "" : "; ", s.notes);
    }
    // Cleared after fast frames as well, or their notes would turn up under a later slow one.
    s.notes.clear();
}

void FrameHitches::Finish() {
    State& s = S();
    if (!s.on || s.finished) return;
    s.finished = true;
    fmt::print(stderr, "slow frames: {} of {} over {:g} ms; the worst, frame {}, took {:.1f} ms\n", s.slow,
               s.frame, s.thresholdMs, s.worstFrame, s.worstMs);
}

}  // namespace engine
