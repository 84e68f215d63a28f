#include "game/stage/GameManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/LocalClock.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/StageUi.h"
#include "game/ui/MESSAGE.h"
#include "game/ui/UITopBar.h"

namespace game {

DESKRAID_COMPONENT(GameManager, engine::Component)

namespace {

constexpr int32_t kEventStageIndex = 1001;

}  // namespace

int64_t GameManager::TodayTicks() {
    return LocalClock::TodayTicks();
}

// The game runs on one thread, so neither needs a lock; a controller created here builds its stage,
// which asks for INSTANCE again and finds it stored by OnCreate.
GameManager* GameManager::Existing() {
    if (!instance && missedAt != engine::Entity::sceneVersion()) {
        instance = engine::FindFirst<GameManager>();
        if (!instance) missedAt = engine::Entity::sceneVersion();
    }
    return instance.Get();
}

GameManager* GameManager::INSTANCE() {
    if (!instance) {
        if (GameManager* found = engine::FindFirst<GameManager>()) {
            instance = found;
        } else {
            engine::Entity* go = engine::Entity::Create("GameManager");
            GameManager* created = go->AddComponent<GameManager>();
            if (!instance) instance = created;
            engine::SceneManager::KeepAcrossScenes(go);
        }
    }
    return instance.Get();
}

void GameManager::LoadScene() {
    engine::SceneManager::LoadScene(std::string(SceneNames::Game));
}

void GameManager::OnCreate() {
    instance = this;
    User* user = User::INSTANCE();
    int32_t stageId = USER::INFO().StageID;
    if (user && user->EventType == eEventType::Revenge) {
        IsEventStage = true;
        stageId = kEventStageIndex;
        // Consumed by this load: the next one plays the regular stage again.
        user->EventType = eEventType::None;
    }
    const StageData* record = STAGEDATA::GetData(stageId);
    if (!record) {
        engine::Log::Error("StageData: no stage {}; nothing is built", stageId);
        stage = std::make_unique<Stage>(StageData{});
        IsStageMissing = true;
        return;
    }
    stage = std::make_unique<Stage>(*record);
    stage->Init();
}

void GameManager::Start() {
    IsTimer = false;
    StageUi::ShowWindow(eUIWindowType::UITopBar);
    uiTopBar = StageUi::FindTopBar();
    StageUi::RemainTime(uiTopBar.Get(), TimeLimit);
    const UserInfo& info = USER::INFO();
    if (info.StageID == 1) StageUi::ShowFingerPoint(uiTopBar.Get());
    if (stage && stage->Info.EventType == eEventType::Revenge) StageUi::ShowEventBoard(uiTopBar.Get());

    if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
        player = go->GetComponent<PlayerFSM>();

    StageUi::ShowWindow(eUIWindowType::UITooltip);
    StageUi::HideTooltip();

    if (SoundManager* sound = SoundManager::INSTANCE()) {
        Music* music = sound->m_Music.Get();
        if (!music || !music->IsPlay(info.MusicState)) sound->PlayBGM(eBGMType::LobbyBGM, 1.0f);
        // A quiet office under the stage; it goes with the scene.
        sound->PlayLoopSound(eSoundType::OfficeAmbience, 0, 1.0f);
    }

    if (IsStageMissing) {
        ShowStageMissing();
        return;
    }
    if (!info.IsIntro) {
        StageUi::ShowWindow(eUIWindowType::UIIntro);
        return;
    }
    if (info.AttendanceDate < TodayTicks())
        StageUi::ShowWindow(eUIWindowType::UIAttendance);
    else
        StageUi::ShowWindow(eUIWindowType::UILobby);
}

void GameManager::Update() {
    if (IsJudged) IsTimer = false;
    if (TimeLimit < 0) {
        if (IsTimer) TimeOver();
        return;
    }
    if (!IsTimer) return;
    CountPlayTime();
    const int32_t second = static_cast<int32_t>(std::trunc(TimeLimit)) % 60;
    if (second != chkChangeTime) {
        StageUi::RemainTime(uiTopBar.Get(), TimeLimit);
        chkChangeTime = second;
        pauseLeft_ = SecondPause;
        // The last seconds are heard as well as shown.
        if (TimeLimit >= 1 && TimeLimit < kTickSeconds + 1)
            if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::TimeTick);
    }
    // At 60 Hz the pause is exactly the telling frame; a faster frame rate spends it over a few frames, a
    // slower one counts the rest of its frame.
    const float dt = engine::Time::deltaTime();
    const float paused = std::min(pauseLeft_, dt);
    pauseLeft_ -= paused;
    TimeLimit -= dt - paused;
}

void GameManager::CountPlayTime() {
    const float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    UserInfo& info = USER::INFO();
    // Taken up again whenever the profile's value is not the one written here (a fresh scene, a profile
    // loaded anew).
    if (static_cast<float>(playTime_) != info.TotalPlayTime) playTime_ = info.TotalPlayTime;
    playTime_ += dt;
    info.TotalPlayTime = static_cast<float>(playTime_);
}

void GameManager::ShowStageMissing() {
    StageUi::ShowWindow(eUIWindowType::UILobby);
    MESSAGE::Show(eMessageType::OK, STRING::GET("text_ui_msg_stage_missing", "{0}"), nullptr);
}

void GameManager::TimeOver() {
    IsTimer = false;
    if (IsJudged) return;
    IsJudged = true;
    // An empty stage is no clear: the profile stays as it was.
    if (IsStageMissing) {
        ShowStageMissing();
        return;
    }
    if (!player)
        if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
            player = go->GetComponent<PlayerFSM>();
    const int64_t salary = player ? player->GetSalary() : 0;
    const int64_t qualify = stage ? stage->Info.Qualify : 0;
    if (salary < qualify) {
        StageUi::ShowWindow(eUIWindowType::UIClear);
        return;
    }

    User* user = User::INSTANCE();
    const int32_t stageId = USER::INFO().StageID;
    if (user) user->SetAchievement(eAchievementType::ACHIEVEMENT_STAGE_CLEAR, stageId);
    if (stageId == GlobalType::LastStage) {
        const int32_t continues = USER::INFO().ADCount;
        if (user && continues <= 3) {
            user->SetAchievement(eAchievementType::ACHIEVEMENT_APOLOGY_COUNT, 5);
            user->SetAchievement(eAchievementType::ACHIEVEMENT_APOLOGY_COUNT, 3);
        } else if (user && continues <= 5) {
            user->SetAchievement(eAchievementType::ACHIEVEMENT_APOLOGY_COUNT, 5);
        }
        StageUi::ShowWindow(eUIWindowType::UIAllClear);
        return;
    }
    if (!IsEventStage && user) user->IncreaseStage();
    StageUi::ShowWindow(eUIWindowType::UIClear);
}

}  // namespace game
