#include "game/audio/Sound.h"

#include "engine/audio/AudioSource.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioClipFieldCodec.h"
#include "game/audio/SoundManager.h"

namespace game {

Sound::Sound(const Sound& other)
    : engine::Component(other), Scale(other.Scale), SourceCount(other.SourceCount), Sources(other.Sources) {}

void Sound::SetCurSoruceIndex(int value) {
    mCurSoruceIndex = value >= 0 && value < static_cast<int>(MyList.size()) ? value : 0;
}

const std::map<std::string, engine::AudioClipPtr, std::less<>>& Sound::SourceDic() {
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
    for (int i = 0; i < SourceCount; ++i) MyList.emplace_back(CreateSource());
    SetCurSoruceIndex(0);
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
    if (engine::AudioSource* source = AudibleSource()) source->PlayOnce(FindClip(clipName));
}

void Sound::Play(std::string_view clipName, float volume) {
    if (engine::AudioSource* source = AudibleSource()) source->PlayOnce(FindClip(clipName), volume);
}

void Sound::Play(std::string_view clipName, const engine::Vec3& position) {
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
    source->SetMute(volume <= 0);
}

DESKRAID_COMPONENT(Sound, engine::Component, DESKRAID_FIELD(Scale), DESKRAID_FIELD(SourceCount),
                   DESKRAID_FIELD(Sources))

}  // namespace game
