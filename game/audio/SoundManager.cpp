/*
 * Turns requests made by enum value into plays by clip name, and builds free-standing sources for
 * sounds that need an entity of their own. Named effects and music are passed on to m_Sound and
 * m_Music, and a request whose player is missing is dropped. Before an unpositioned effect is
 * played, DuckFor may lower the music bus for the clip's length. The two loop forms meet in
 * StartLoop and differ in how they decide on muting, while the attached sources are built up in
 * layers from CreateSoundSource.
 */
#include "game/audio/SoundManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/foundation/EnumReflection.h"
#include "game/profile/UserAccess.h"

namespace game {

namespace {
constexpr float kMinDistance = 2;
constexpr float kMaxDistance = 5;
// The music steps back under fanfares and result stings, so they are heard whole.
constexpr float kDuckGain = 0.35f;  // about -9 dB
// A positional one-shot's object outlives its clip a little: the mixer plays the clip to its end.
constexpr float kTailMargin = 0.25f;

// A new fanfare has to be listed here to lower the music; any type not listed plays over music at
// its normal level.
bool DucksMusic(eSoundType type) {
    switch (type) {
        case eSoundType::StageClear:
        case eSoundType::QualifyFail:
        case eSoundType::GameOver:
        case eSoundType::AllClear:
        case eSoundType::RankUp:
        case eSoundType::RankDown:
        case eSoundType::RankUpReward:
        case eSoundType::Reward:
        case eSoundType::StageEventActive:
        case eSoundType::EndCaptured:
            return true;
        default:
            return false;
    }
}

void Make3D(engine::AudioSource* source) {
    source->minDistance = kMinDistance;
    source->maxDistance = kMaxDistance;
    source->spatial = 1;
}

// Muted before it starts, so a loop with effects off is not heard even for a frame.
engine::AudioSource* StartLoop(const engine::AudioClipPtr& clip, float playTime, float volume, bool mute) {
    engine::AudioSource* source = SoundManager::CreateSoundSource();
    source->SetMute(mute);
    source->SetClip(clip);
    source->SetVolume(volume);
    source->loop = true;
    source->Play();
    // With a playTime of 0 or less no removal is scheduled, so the loop runs until the caller
    // destroys the source's entity.
    if (playTime > 0) engine::Destroy(source->entity(), playTime);
    return source;
}
}  // namespace

void SoundManager::Init() {
    const UserInfo& info = USER::INFO();
    if (m_Music) m_Music->Init(info.MusicState);
    if (m_Sound) m_Sound->Init(info.SoundState);
}

void SoundManager::PlayBGM(eBGMType type, float volume) {
    if (m_Music) m_Music->Play(EnumName(type), volume);
}

void SoundManager::PlayBGMOnce(eBGMType type, float volume) {
    if (!m_Music) return;
    engine::AudioSource* current = m_Music->CurSource();
    // The comparison is by clip name and counts only while the source is playing, so a piece that
    // has stopped is started again. When the piece is already playing, the new volume is dropped
    // along with the request.
    if (current && current->isPlaying() && current->clip() && current->clip()->name == EnumName(type)) return;
    m_Music->Play(EnumName(type), volume);
}

void SoundManager::StopBGM(float fadeoutTime) {
    if (m_Music) m_Music->Stop(fadeoutTime);
}

void SoundManager::PlaySound(eSoundType type) {
    if (!m_Sound) return;
    DuckFor(type);
    m_Sound->Play(EnumName(type));
}

void SoundManager::PlaySound(eSoundType type, float volume) {
    if (!m_Sound) return;
    DuckFor(type);
    m_Sound->Play(EnumName(type), volume);
}

// Uses m_Sound without a check, so callers must test it first, as both unpositioned PlaySound
// forms do. The positional forms do not come through here, so even a fanfare played at a position
// leaves the music alone.
void SoundManager::DuckFor(eSoundType type) {
    if (!DucksMusic(type)) return;
    engine::AudioSource* effects = m_Sound->CurSource();
    // With effects muted the fanfare would not be heard, and lowering the music for it would leave
    // an unexplained dip.
    if (!effects || effects->mute()) return;
    if (engine::AudioClipPtr clip = FindSoundClip(type))
        engine::AudioSystem::Duck(engine::AudioBus::Music, kDuckGain, clip->length);
}

void SoundManager::PlaySound(eSoundType type, const engine::Vec3& position) {
    if (m_Sound) m_Sound->Play(EnumName(type), position);
}

void SoundManager::PlaySound(eSoundType type, const engine::Vec3& position, float volume) {
    if (m_Sound) m_Sound->Play(EnumName(type), position, volume);
}

engine::AudioSource* SoundManager::PlayLoopSound(eSoundType type, float playTime, float volume) {
    engine::AudioSource* effects = m_Sound ? m_Sound->CurSource() : nullptr;
    // A missing player or source counts as muted, so a loop asked for before Init is still created
    // and returned, but silent.
    return StartLoop(FindSoundClip(type), playTime, volume, !effects || effects->mute());
}

engine::AudioClipPtr SoundManager::FindSoundClip(eSoundType type) {
    return m_Sound ? m_Sound->FindClip(EnumName(type)) : nullptr;
}

void SoundManager::UpdateMusicVolume(eSoundStateType type) {
    if (m_Music) m_Music->UpdateVolume(type);
}

void SoundManager::UpdateSoundVolume(eSoundStateType type) {
    if (m_Sound) m_Sound->UpdateVolume(type);
}

engine::AudioSource* SoundManager::PlayClip(const engine::AudioClipPtr& clip, const engine::Vec3& position,
                                            float volume) {
    // The removal time below is read from the clip, so a null clip has to leave before anything is
    // created.
    if (!clip) return nullptr;
    engine::Entity* obj = engine::Entity::Create("One shot audio");
    obj->transform()->SetPosition(position);
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->autoPlay = false;
    source->SetClip(clip);
    source->SetVolume(volume);
    Make3D(source);
    source->Play();
    // A clip of 2 seconds has its entity removed after 2.25 seconds. The caller may use the
    // returned source only within that time.
    engine::Destroy(obj, clip->length + kTailMargin);
    return source;
}

engine::AudioSource* SoundManager::PlayLoopSound(const engine::AudioClipPtr& clip, float playTime,
                                                 float volume) {
    // Passes no mute, so this form does not follow the effects switch; a caller that wants that
    // must mute the returned source itself.
    return StartLoop(clip, playTime, volume, false);
}

engine::AudioSource* SoundManager::CreateSoundSource() {
    engine::Entity* obj = engine::Entity::Create("Sound Source");
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->autoPlay = false;
    return source;
}

engine::AudioSource* SoundManager::CreateAttachSoundSource(engine::Transform* parent) {
    engine::AudioSource* source = CreateSoundSource();
    source->transform()->SetParent(parent, false);
    // Set after SetParent because the position is relative to the parent; zero puts the source
    // exactly on it.
    source->transform()->SetLocalPosition(engine::Vec3::zero());
    return source;
}

engine::AudioSource* SoundManager::CreateAttach3DSoundSource(engine::Transform* parent) {
    engine::AudioSource* source = CreateAttachSoundSource(parent);
    source->SetVolume(1);
    Make3D(source);
    return source;
}

DESKRAID_COMPONENT(SoundManager, engine::Component, DESKRAID_FIELD(m_Music), DESKRAID_FIELD(m_Sound))

}  // namespace game
