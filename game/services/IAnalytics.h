#pragma once
#include <cstdint>
#include <functional>

namespace game {

// What the game asks of the analytics platform: an asynchronous readiness check, then collection
// switched on. The check's completion arrives on the main loop from DispatchCallbacks, which its
// owner runs once a frame, never inside the call.
class IAnalytics {
public:
    enum class DependencyStatus : int32_t {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,  // the catch-all failure, also the status before the check has completed
    };
    using CheckCallback = std::function<void(DependencyStatus)>;

    virtual ~IAnalytics() = default;

    virtual void CheckDependenciesAsync(CheckCallback onComplete) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void DispatchCallbacks() = 0;
};

}  // namespace game
