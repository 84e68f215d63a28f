#pragma once
// Loads the shipped content as the game does: every component registered, the real tables, and a log
// capture that turns any warning or error into a test failure on request.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Entity.h"
#include "game/GameComponents.h"
#include "game/data/CharDataAccess.h"
#include "game/data/DataManager.h"
#include "game/data/SkillDataAccess.h"
#include "game/data/StageDataAccess.h"

namespace game {

constexpr float kFloor = 10.7f;  // the office floor is the plane y - z = kFloor

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        engine::Assets::ResetRoots();
        engine::Assets::ClearCache();
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        log_ = std::make_unique<engine::LogCapture>();
        DataManager::Create();
        ASSERT_NE(STAGEDATA::GetTable(), nullptr);
        ASSERT_NE(CHARDATA::GetTable(), nullptr);
        ASSERT_NE(SKILLDATA::GetTable(), nullptr);
    }
    void TearDown() override {
        engine::FrameLoop::ResetWorld();
        DataManager::ForgetInstanceForTesting();
        engine::Assets::ClearCache();
        log_.reset();
    }

    // A copy of the template at `path` that loaded without a problem, or null (with a test failure).
    engine::Entity* Place(const std::string& path) {
        const engine::Prefab* prefab = engine::Assets::Load(path);
        EXPECT_NE(prefab, nullptr) << path;
        if (!prefab) return nullptr;
        EXPECT_EQ(prefab->errorCount(), 0) << path;
        return engine::Spawn(*prefab);
    }

    void ExpectNoProblemsLogged() {
        for (engine::LogLevel level : {engine::LogLevel::Warning, engine::LogLevel::Error})
            for (const std::string& line : log_->Texts(level)) ADD_FAILURE() << "logged: " << line;
    }

    std::unique_ptr<engine::LogCapture> log_;
};

}  // namespace game
