#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and remembers everything: every start (PlayRecord), every stop with the volume the
// voice had, and the voices sounding now with their current settings. Frames are Time::frameCount().
class NullAudioBackend : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;
        float volume;
        bool loop;
        bool oneShot;
        bool positional;
        int64_t frame;
        bool muted;
        std::string path;  // the clip's file, which tells takes of one effect apart
        float pitch;
    };
    struct StopRecord {
        std::string clip;
        float volume;  // at the moment it stopped
        bool oneShot;
        int64_t frame;
    };
    struct Voice {
        std::string clip;
        float volume;
        bool muted;
        bool loop;
        bool oneShot;
        bool positional;
        bool paused;
        float gain;
        float pan;
    };

    void Prepare(const AudioClipPtr& clip) override { prepared_.push_back(clip->name); }
    VoiceId Play(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetSpatial(VoiceId voice, float gain, float pan) override;
    void SetAllPaused(bool paused) override { allPaused_ = paused; }
    bool allPaused() const { return allPaused_; }

    const std::vector<PlayRecord>& plays() const { return plays_; }
    // Starts of the clip so far (exact name), one-shots included.
    int Count(std::string_view clip) const;
    const std::vector<StopRecord>& stops() const { return stops_; }
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Voice* FindVoice(VoiceId voice) const;
    // Voices of the clip sounding now.
    int CountVoices(std::string_view clip) const;
    const std::vector<std::string>& prepared() const { return prepared_; }
    // Forgets the history (plays, stops); voices sounding now keep sounding.
    void Clear();

private:
    Voice* Find(VoiceId voice);

    std::vector<PlayRecord> plays_;
    std::vector<StopRecord> stops_;
    std::map<VoiceId, Voice> voices_;
    std::vector<std::string> prepared_;
    VoiceId next_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
