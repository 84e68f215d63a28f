// What sound costs at start-up: opening the device, reading the clips' headers, decoding the effects
// (which the game leaves to the backend's worker thread).
// Runs on SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "game/foundation/AudioEnums.h"
#include "game/foundation/EnumReflection.h"

namespace {

std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (auto t : game::EnumValues<game::eSoundType>())
        if (t != game::eSoundType::Count) names.emplace_back(game::EnumName(t));
    for (auto t : game::EnumValues<game::eBGMType>()) names.emplace_back(game::EnumName(t));
    return names;
}

std::vector<engine::AudioClipPtr> LoadAll() {
    std::vector<engine::AudioClipPtr> clips;
    for (const std::string& name : ClipNames()) {
        std::string error;
        clips.push_back(engine::AudioClip::FromOggFile(
            name, std::string(DESKRAID_BUILD_ASSETS) + "/Sound/" + name + ".ogg", &error));
    }
    return clips;
}

void UseDummyDriver() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void BM_OpenAndCloseTheDevice(benchmark::State& state) {
    UseDummyDriver();
    for (auto _ : state) {
        std::string error;
        auto backend = engine::SdlMixerAudioBackend::Open(&error);
        if (!backend) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(backend);
    }
}
BENCHMARK(BM_OpenAndCloseTheDevice)->Unit(benchmark::kMillisecond);

void BM_ReadEveryClipsHeader(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadAll());
}
BENCHMARK(BM_ReadEveryClipsHeader)->Unit(benchmark::kMillisecond);

void BM_DecodeEveryEffect(benchmark::State& state) {
    UseDummyDriver();
    std::string error;
    auto backend = engine::SdlMixerAudioBackend::Open(&error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh clips each time, so nothing is cached on the backend.
        std::vector<engine::AudioClipPtr> clips = LoadAll();
        state.ResumeTiming();
        for (const auto& clip : clips)
            if (clip) backend->Prepare(clip);
        backend->FinishPreparing();
    }
}
BENCHMARK(BM_DecodeEveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
