// What a steady windowed frame costs: the lobby, and stage 11 with the boss chasing, drawn at 1280 x 720
// into a hidden window (SDL_VIDEODRIVER=offscreen works without a display), and beside them the smallest
// program that draws a lit, shadowed office: 35 draws, a 2048 shadow map with the same 9 taps, so the
// game's frame can be put against it in one run on the same driver.
//
// Per frame it reports the heap allocations (the whole frame and the render part alone), our CPU (the
// game's update plus building the draw lists, not the GL calls), the wall time of the whole frame with
// the driver finished (under llvmpipe that is the rasterising), draw calls and triangles.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Names.h"
#include "game/profile/UserInfo.h"
#include "harness/AllocationCounter.h"
#include "harness/ScenarioHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::unique_ptr<engine::SdlWindowBackend> OpenWindow(std::string* error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    return engine::SdlWindowBackend::Open(options, error);
}

// The game's window with the render part measured: its allocations, its CPU and its wall time until the
// driver has finished the frame.
class MeasuredWindow : public engine::RenderBackend {
public:
    explicit MeasuredWindow(std::unique_ptr<engine::SdlWindowBackend> w) : window_(std::move(w)) {}
    void Render() override {
        const int64_t a = allocationCount();
        const double cpu = ThreadSeconds();
        const auto wall = Clock::now();
        window_->Render();
        glFinish();
        wallSeconds = std::chrono::duration<double>(Clock::now() - wall).count();
        cpuSeconds = ThreadSeconds() - cpu;
        allocs = allocationCount() - a;
    }
    bool PumpEvents() override { return window_->PumpEvents(); }
    engine::SdlWindowBackend& window() { return *window_; }
    double wallSeconds = 0, cpuSeconds = 0;
    int64_t allocs = 0;

private:
    std::unique_ptr<engine::SdlWindowBackend> window_;
};

// The minimal shadowed office's frame time, measured once and kept for the ratio.
double minimalFrameMs = 0;

struct FrameFigures {
    std::vector<double> allocs, renderAllocs, ourCpuMs, wallMs, buildMs, worldBuildUs, triangles,
        shadowTriangles, depthTriangles;
    int drawCalls = 0;
};

void Measure(benchmark::State& state, scenario::ScenarioHarness& h, MeasuredWindow& w, const char* name) {
    FrameFigures f;
    // Room for every frame first, so the figures' own growth is not counted as the frame's.
    for (auto* v :
         {&f.allocs, &f.renderAllocs, &f.ourCpuMs, &f.wallMs, &f.buildMs, &f.worldBuildUs, &f.triangles})
        v->reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const int64_t a = allocationCount();
        const double cpu = ThreadSeconds();
        const auto wall = Clock::now();
        h.Step();
        const double frameCpu = ThreadSeconds() - cpu;
        f.wallMs.push_back(std::chrono::duration<double>(Clock::now() - wall).count() * 1000);
        f.allocs.push_back(static_cast<double>(allocationCount() - a));
        f.renderAllocs.push_back(static_cast<double>(w.allocs));
        const engine::RenderStats& s = engine::RenderStats::Frame();
        // Ours: everything but the render part, plus the draw lists the render part builds.
        f.ourCpuMs.push_back((frameCpu - w.cpuSeconds + s.buildSeconds) * 1000);
        f.buildMs.push_back(s.buildSeconds * 1000);
        f.worldBuildUs.push_back(s.worldBuildSeconds * 1e6);
        f.drawCalls = std::max(f.drawCalls, s.drawCalls);
        f.triangles.push_back(static_cast<double>(s.triangles));
        f.shadowTriangles.push_back(static_cast<double>(s.shadowTriangles));
        f.depthTriangles.push_back(static_cast<double>(s.depthTriangles));
    }
    state.counters["allocs_median"] = Percentile(f.allocs, 0.5);
    state.counters["allocs_max"] = Percentile(f.allocs, 1);
    state.counters["render_allocs_median"] = Percentile(f.renderAllocs, 0.5);
    state.counters["render_allocs_max"] = Percentile(f.renderAllocs, 1);
    state.counters["our_cpu_ms_median"] = Percentile(f.ourCpuMs, 0.5);
    state.counters["our_cpu_ms_p99"] = Percentile(f.ourCpuMs, 0.99);
    state.counters["our_cpu_ms_max"] = Percentile(f.ourCpuMs, 1);
    // DESKRAID_BENCH_FRAMES=1 lists the frames above the 99th percentile, to find what a spike is.
    if (std::getenv("DESKRAID_BENCH_FRAMES")) {
        const double p99 = Percentile(f.ourCpuMs, 0.99);
        for (size_t i = 0; i < f.ourCpuMs.size(); ++i)
            if (f.ourCpuMs[i] >= p99 || f.allocs[i] > 0)
                std::fprintf(stderr, "%s frame %zu: our %.3f ms (build %.3f), allocs %.0f (render %.0f)\n",
                             name, i, f.ourCpuMs[i], f.buildMs[i], f.allocs[i], f.renderAllocs[i]);
    }
    state.counters["build_ms_median"] = Percentile(f.buildMs, 0.5);
    state.counters["world_build_us_median"] = Percentile(f.worldBuildUs, 0.5);
    state.counters["frame_ms_median"] = Percentile(f.wallMs, 0.5);
    state.counters["draw_calls"] = f.drawCalls;
    state.counters["triangles_median"] = Percentile(f.triangles, 0.5);
    state.counters["triangles_max"] = Percentile(f.triangles, 1);
    state.counters["shadow_triangles_median"] = Percentile(f.shadowTriangles, 0.5);
    state.counters["depth_triangles_median"] = Percentile(f.depthTriangles, 0.5);
    if (minimalFrameMs > 0) state.counters["x_minimal"] = Percentile(f.wallMs, 0.5) / minimalFrameMs;
}

// Opens the measured window and boots the game on it for `run`; a window that cannot open skips.
template <typename Run>
void WithWindowedGame(benchmark::State& state, Run run) {
    std::string error;
    auto window = OpenWindow(&error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto measured = std::make_unique<MeasuredWindow>(std::move(window));
    MeasuredWindow& w = *measured;
    scenario::ScenarioHarness h(7, std::move(measured));
    run(h, w);
}

// Lets `reach` bring the windowed game to the frame to measure (false with `why` when it cannot), then
// measures.
template <typename Reach>
void MeasureWindowed(benchmark::State& state, const char* name, Reach reach) {
    WithWindowedGame(state, [&](scenario::ScenarioHarness& h, MeasuredWindow& w) {
        const char* why = nullptr;
        if (!reach(h, why)) {
            state.SkipWithError(why);
            return;
        }
        Measure(state, h, w, name);
    });
}

void BM_WindowedLobby(benchmark::State& state) {
    MeasureWindowed(state, "lobby", [](scenario::ScenarioHarness& h, const char*&) {
        h.StartGame();
        h.Step(180);  // the lobby's windows open and their text is shaped
        return true;
    });
}

void BM_WindowedStage11(benchmark::State& state) {
    MeasureWindowed(state, "stage11", [](scenario::ScenarioHarness& h, const char*& why) {
        h.StartGame([](game::UserInfo& info) {
            info.StageID = 11;
            info.Review = game::eReview::S;
        });
        if (!h.StartCountDown()) {
            why = "the stage clock never started";
            return false;
        }
        h.PressAttack();  // up from the desk: the boss gives chase
        h.Step(120);
        return true;
    });
}

// The title's first frame and the game's first frames after it, wall time with the driver finished:
// whatever the first drawing of the office waits for (shaders the driver builds on first use, the
// still office's shadow) shows here as the hitch a player sees after the title.
void FirstFramesAfterTitle(benchmark::State& state, scenario::ScenarioHarness& h) {
    auto timed = [&] {
        const auto wall = Clock::now();
        h.Step();
        glFinish();
        return std::chrono::duration<double>(Clock::now() - wall).count() * 1000;
    };
    double titleFirst = 0, titleMax = 0, gameFirst = 0, gameMax = 0;
    for (auto _ : state) {
        engine::SceneManager::LoadScene(std::string(game::SceneNames::Title));
        titleFirst = timed();
        for (int i = 0; i < 30; ++i) titleMax = std::max(titleMax, timed());
        const auto wall = Clock::now();
        h.StartGame();  // loads the game and runs its first two frames
        glFinish();
        gameFirst = std::chrono::duration<double>(Clock::now() - wall).count() * 1000;
        for (int i = 0; i < 30; ++i) {
            const double ms = timed();
            gameMax = std::max(gameMax, ms);
            if (std::getenv("DESKRAID_BENCH_FRAMES"))
                std::fprintf(stderr, "game frame %d: %.1f ms\n", i + 3, ms);
        }
    }
    state.counters["title_first_frame_ms"] = titleFirst;
    state.counters["title_frame_max_ms"] = titleMax;
    state.counters["game_load_and_first_2_frames_ms"] = gameFirst;
    state.counters["game_frame_max_ms"] = gameMax;
}

void BM_FirstFramesAfterTitle(benchmark::State& state) {
    WithWindowedGame(state,
                     [&](scenario::ScenarioHarness& h, MeasuredWindow&) { FirstFramesAfterTitle(state, h); });
}

// ---- the minimal shadowed office: a floor and 34 boxes, each its own draw, lit by one light with a
// 2048 shadow map and 9 filtered taps, at 1280 x 720.

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel, uViewProj, uLightViewProj;
out vec3 vNormal;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = mat3(uModel) * aNormal;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vLightPos;
uniform vec3 uLightDir;
uniform vec3 uColor;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 1.5 / 2048.0, p.z - 0.002));
    float light = sum / 9.0;
    fragColor = vec4(uColor * (0.35 + diffuse * mix(0.4, 1.0, light)), 1.0);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

void BM_MinimalShadowedOffice(benchmark::State& state) {
    std::string error;
    auto window = OpenWindow(&error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::gl::Program lit, depth;
    if (!lit.Build(kVertex, kFragment, &error) || !depth.Build(kDepthVertex, kDepthFragment, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const engine::MeshData box = engine::BuildShape(engine::MeshShape::Box);
    auto vao = engine::gl::VertexArray::Create();
    auto vbo = engine::gl::Buffer::Create(), ebo = engine::gl::Buffer::Create();
    glBindVertexArray(vao.id());
    vbo.Upload(GL_ARRAY_BUFFER, box.vertices.data(), box.vertices.size() * sizeof(engine::MeshVertex));
    ebo.Upload(GL_ELEMENT_ARRAY_BUFFER, box.indices.data(), box.indices.size() * sizeof(uint32_t));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    const auto indexCount = static_cast<GLsizei>(box.indices.size());

    auto shadowMap = engine::gl::Texture::Create();
    glBindTexture(GL_TEXTURE_2D, shadowMap.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 2048, 2048, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    auto fbo = engine::gl::Framebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.id(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The office as the stage's camera sees it: 20 x 12 units, a floor and rows of desks.
    using engine::Mat4;
    using engine::Vec3;
    std::vector<Mat4> models{Mat4::Translate({10, 6, 1}) * Mat4::Scale({22, 13, 0.2f})};
    for (int i = 0; models.size() < 35; ++i)
        models.push_back(Mat4::Translate({1.5f + static_cast<float>(i % 7) * 2.8f,
                                          1.5f + static_cast<float>(i / 7) * 2.2f, 0}) *
                         Mat4::Scale({1.6f, 0.8f, 1.2f}));
    const Mat4 viewProj = Mat4::Ortho(0, 20, 0, 12, -10, 10);
    const Vec3 lightDir = Vec3{0.7f, -1.0f, 0.45f}.normalized();
    const Mat4 lightViewProj =
        Mat4::Ortho(-14, 14, -14, 14, 0, 56) *
        Mat4::View(Vec3{10, 6, 0} - lightDir * 28, engine::Quat::LookRotation(lightDir, {0, 1, 0}));
    auto uniform = [](const engine::gl::Program& p, const char* n) { return p.Uniform(n); };
    SDL_Window* sdl = window->sdlWindow();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl, &w, &h);

    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
        glViewport(0, 0, 2048, 2048);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(depth.id());
        glUniformMatrix4fv(uniform(depth, "uViewProj"), 1, GL_FALSE, lightViewProj.m);
        glBindVertexArray(vao.id());
        for (const Mat4& m : models) {
            glUniformMatrix4fv(uniform(depth, "uModel"), 1, GL_FALSE, m.m);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.2f, 0.2f, 0.25f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(lit.id());
        glUniformMatrix4fv(uniform(lit, "uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniformMatrix4fv(uniform(lit, "uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
        glUniform3f(uniform(lit, "uLightDir"), lightDir.x, lightDir.y, lightDir.z);
        glUniform3f(uniform(lit, "uColor"), 0.8f, 0.7f, 0.6f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap.id());
        glUniform1i(uniform(lit, "uShadowMap"), 1);
        glActiveTexture(GL_TEXTURE0);
        for (const Mat4& m : models) {
            glUniformMatrix4fv(uniform(lit, "uModel"), 1, GL_FALSE, m.m);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        }
        SDL_GL_SwapWindow(sdl);
        glFinish();
        ms.push_back(std::chrono::duration<double>(Clock::now() - start).count() * 1000);
    }
    minimalFrameMs = Percentile(ms, 0.5);
    state.counters["frame_ms_median"] = minimalFrameMs;
    state.counters["draw_calls"] = 70;
}

// The minimal program first, so the game's frames can say how many of it they cost (x_minimal).
BENCHMARK(BM_MinimalShadowedOffice)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowedLobby)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFramesAfterTitle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowedStage11)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
