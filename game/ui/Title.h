#pragma once
#include "engine/scene/Component.h"
#include "game/services/IAnalytics.h"

namespace game {

// The title scene's start-up: brings up the persistent services and the profile once per login, then
// shows the title window with its music on the first frame. Coming back to the title with the profile
// still logged in repeats none of it.
class Title : public engine::Component {
public:
    // The analytics platform's readiness; the catch-all failure until the check completes.
    IAnalytics::DependencyStatus dependencyStatus = IAnalytics::DependencyStatus::UnavailableOther;

    void OnCreate() override;
    void Start() override;

private:
    void StartUp();
};

// Runs the installed analytics platform's callbacks once a frame for the whole process, so a readiness
// check that completes after the title scene is gone still switches collection on. Created on first use.
class AnalyticsDispatcher : public engine::Component {
public:
    static void Ensure();
    void Update() override;
};

}  // namespace game
