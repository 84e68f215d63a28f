#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// A developer's look at slow frames. With DESKRAID_SLOW_FRAMES=MS in the environment, every frame that
// takes longer than MS milliseconds of wall clock (from its input to the end of its present) is printed
// to stderr, with where the time went and what happened in it:
//
//   slow frame 212 at 3.41 s: 286.4 ms (update 1.2, render 3.1, present 282.1, end 0.0; main thread cpu 4.0)
//     draws 61, triangles 69k (shadow 30k), glyphs 0, uploads 0; scene Game loaded in 38.0 ms
//
// "end" is the end of the frame: deferred destruction and a scene switch.
//
// "present" is SDL's swap: on a software driver it waits for the rasteriser, so a long present with
// little main-thread CPU is the driver's work (compiling a shader variant, filling a shadow map). At
// the end of the run a summary gives the frame count, the slow ones and the worst. Off (the default),
// each frame costs one branch.
class FrameHitches {
public:
    static bool enabled();
    // Something the slow-frame line should name: a scene load, a first draw of some kind.
    static void Note(std::string_view what);
    // Called by the frame loop.
    static void BeginFrame();
    static void BeginRender();
    static void AfterRender();
    // What the renderer counted in the frame.
    struct Drawn {
        int drawCalls = 0, glyphsRasterised = 0, textureUploads = 0;
        int64_t triangles = 0, shadowTriangles = 0;
    };
    static void EndFrame(double presentSeconds, const Drawn& drawn);
    // Prints the summary (once); the frame loop's owner calls it when the run ends.
    static void Finish();
};

}  // namespace engine
