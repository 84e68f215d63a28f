// Headless frame cost: an empty scene, and 1,000 objects with a component each plus 100 moving triggers.
#include <benchmark/benchmark.h>

#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    // Scaled by the frame's time, so the rate does not depend on the step: 1/60 s adds 1.5.
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

// Moves back and forth across the field so trigger pairs begin and end all the time.
class Shuttle : public Component {
public:
    float speed = 3, minX = 0, maxX = 40;
    void Update() override {
        Vec3 p = transform()->position();
        p.x += speed * Time::deltaTime();
        // The position is not clamped. With equal steps the next frame undoes the overshoot: at
        // speed 3 a step is 0.05, so 40.03 turns back to 39.98.
        if (p.x > maxX || p.x < minX) speed = -speed;
        transform()->SetPosition(p);
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    // The world outlives the loop object, so it is reset before and after to keep one benchmark's
    // objects out of another's figures.
    FrameLoop::ResetWorld();
    FrameLoop loop;
    for (auto _ : state) loop.Frame(1.0f / 60);
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_EmptyFrame);

void BM_LoadedFrame(benchmark::State& state) {
    FrameLoop::ResetWorld();
    // A fixed seed repeats the same positions and speeds, which keeps runs comparable.
    Random::InitState(1);
    FrameLoop loop;
    for (int i = 0; i < 1000; ++i) Entity::Create("obj")->AddComponent<Spinner>();
    for (int i = 0; i < 100; ++i) {
        auto* g = Entity::Create("trigger");
        g->transform()->SetPosition({Random::Range(0.0f, 40.0f), Random::Range(0.0f, 12.0f), 0});
        auto* box = g->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 1, 1};
        // Even indices get a kinematic body and a Shuttle, so 50 triggers move among 50 that stand
        // still.
        if (i % 2 == 0) {
            auto* rb = g->AddComponent<Body>();
            rb->kinematic = true;
            g->AddComponent<Shuttle>()->speed = Random::Range(1.0f, 5.0f);
        }
    }
    // Two untimed frames keep the work done only just after creation out of the measurement.
    loop.RunFrames(2);
    for (auto _ : state) loop.Frame(1.0f / 60);
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_LoadedFrame);

}  // namespace

BENCHMARK_MAIN();
