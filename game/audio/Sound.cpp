/*
 * Plays short effects by name on the current source of a pool that Init builds. A request first
 * passes AudibleSource, which drops it when the source is missing or muted; FindClip then resolves
 * the name and PlayEffect chooses take, pitch and level. Positional requests use the same gate and
 * lookup but hand the clip to SoundManager. UpdateVolume sets the mute flag the gate reads.
 */
#include "game/audio/Sound.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioClipFieldCodec.h"
#include "game/audio/SoundLibrary.h"
#include "game/audio/SoundManager.h"

namespace game {

// The clip map is left out as well, so the copy builds its own from its own Sources.
Sound::Sound(const Sound& other)
    : engine::Component(other), Scale(other.Scale), SourceCount(other.SourceCount), Sources(other.Sources) {}

void Sound::SetCurSoruceIndex(int value) {
    mCurSoruceIndex = value >= 0 && value < static_cast<int>(MyList.size()) ? value : 0;
}

const std::map<std::string, engine::AudioClipPtr, std::less<>>& Sound::SourceDic() {
    // Built on first use and then kept, so later changes to Sources do not reach the map.
    if (!mSourceDic) {
        mSourceDic.emplace();
        // emplace keeps the first clip of a name.
        for (const auto& clip : Sources)
            if (clip) mSourceDic->emplace(clip->name, clip);
    }
    return *mSourceDic;
}

engine::AudioSource* Sound::CurSource() const {
    if (mCurSoruceIndex < 0 || mCurSoruceIndex >= static_cast<int>(MyList.size())) return nullptr;
    return MyList[static_cast<size_t>(mCurSoruceIndex)].Get();
}

engine::AudioSource* Sound::CreateSource() {
    engine::Entity* obj = engine::Entity::Create("AudioSource", transform());
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->autoPlay = false;
    return source;
}

void Sound::Init(eSoundStateType type) {
    for (auto& source : MyList)
        if (source) engine::Destroy(source->entity());
    MyList.clear();
    // CreateSource is virtual, so Music fills its pool with looping sources here. A SourceCount of
    // zero or less leaves the pool empty, and play requests are then ignored.
    for (int i = 0; i < SourceCount; ++i) MyList.emplace_back(CreateSource());
    SetCurSoruceIndex(0);
    // Must come last, because it acts on the current source, which exists only once the pool is
    // filled.
    UpdateVolume(type);
}

engine::AudioClipPtr Sound::FindClip(std::string_view clipName) {
    if (clipName.empty()) return nullptr;
    const auto& dic = SourceDic();
    if (auto it = dic.find(clipName); it != dic.end()) return it->second;
    // Clips may have been added to Sources after the map was built.
    for (const auto& clip : Sources)
        if (clip && clip->name == clipName) return clip;
    return nullptr;
}

void Sound::UpdateSound() {}

engine::AudioSource* Sound::AudibleSource() const {
    engine::AudioSource* source = CurSource();
    return source && !source->mute() ? source : nullptr;
}

// Not forwarded to the volume form: Music overrides that one with a piece change.
void Sound::Play(std::string_view clipName) {
    if (engine::AudioSource* source = AudibleSource()) PlayEffect(source, clipName, 1.0f);
}

void Sound::Play(std::string_view clipName, float volume) {
    if (engine::AudioSource* source = AudibleSource()) PlayEffect(source, clipName, volume);
}

void Sound::PlayEffect(engine::AudioSource* source, std::string_view clipName, float volume) {
    engine::AudioClipPtr clip = FindClip(clipName);
    if (!clip) return;
    const std::vector<engine::AudioClipPtr>& takes = SoundLibrary::Variants(clipName);
    if (takes.empty()) {
        source->PlayOnce(clip, volume);
        return;
    }
    // One xorshift step, whose top 53 bits divided by 2 to the 53rd give a number from 0 up to but
    // not including 1. The state must not be 0, or it would stay 0; a nonzero state never becomes
    // 0.
    auto next = [this] {
        variety_ ^= variety_ << 13;
        variety_ ^= variety_ >> 7;
        variety_ ^= variety_ << 17;
        return static_cast<double>(variety_ >> 11) / 9007199254740992.0;
    };
    // Take 0 is the clip itself; a draw from the others, so the one just heard is never repeated.
    const int count = static_cast<int>(takes.size()) + 1;
    auto [it, fresh] = lastTake_.try_emplace(std::string(clipName), -1);
    // With three extra takes count is 4. If take 1 was heard last, a draw of 0.5 gives 1 out of
    // 0..2, which is shifted to 2, so 0, 2 and 3 are equally likely. The first play draws from all
    // four.
    int take = static_cast<int>(next() * (fresh ? count : count - 1));
    if (!fresh && take >= it->second) ++take;
    it->second = take;
    const float semitones = static_cast<float>((next() * 2 - 1) * kPitchSemitones);
    // The level only goes down: from 1 to about 0.63 at the full 4 dB. The pitch factor below runs
    // from about 0.92 to 1.09.
    const float level = static_cast<float>(std::pow(10.0, -next() * kLevelDb / 20));
    source->PlayOnce(take == 0 ? clip : takes[static_cast<size_t>(take - 1)], volume * level,
                     std::exp2(semitones / 12));
}

void Sound::Play(std::string_view clipName, const engine::Vec3& position) {
    // The player's own source serves only as the gate here; neither Scale nor a choice of take is
    // applied before the clip is handed over.
    if (AudibleSource()) SoundManager::PlayClip(FindClip(clipName), position, 1.0f);
}

void Sound::Play(std::string_view clipName, const engine::Vec3& position, float volume) {
    if (AudibleSource()) SoundManager::PlayClip(FindClip(clipName), position, volume);
}

bool Sound::IsPlay(eSoundStateType type) {
    if (type != eSoundStateType::ON) return false;
    engine::AudioSource* source = CurSource();
    return source && source->isPlaying();
}

void Sound::Stop() {
    if (engine::AudioSource* source = CurSource()) {
        source->Stop();
        source->SetClip(nullptr);
    }
}

void Sound::UpdateVolume(eSoundStateType type) {
    engine::AudioSource* source = CurSource();
    if (!source) return;
    const float volume = type == eSoundStateType::ON ? Scale : 0.0f;
    source->SetVolume(volume);
    // A Scale of zero or less mutes even when the switch is ON. Fades in Music change the volume
    // without touching this flag, so a silent moment in a fade does not block the next Play.
    source->SetMute(volume <= 0);
}

DESKRAID_COMPONENT(Sound, engine::Component, DESKRAID_FIELD(Scale), DESKRAID_FIELD(SourceCount),
                   DESKRAID_FIELD(Sources))

}  // namespace game
