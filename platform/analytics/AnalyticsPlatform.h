#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/DeferredCallbacks.h"

namespace platform {

// The local analytics platform. Its readiness check completes on a later frame, from Pump, which the
// owner runs once a frame; nothing is called back inside the call. Collection is off until it is
// switched on; switching it on records "session_start", and while it is on every event is appended
// to the log file given at construction as one JSON object per line:
//   {"time":"2024-05-01T12:00:00","event":"session_start","params":{}}
// Events go nowhere else. A log file that cannot be written is reported once, naming the file, and
// its events are dropped; the game runs on.
class AnalyticsPlatform {
public:
    enum class DependencyStatus : int32_t {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,  // the catch-all failure
    };
    using CheckCallback = std::function<void(DependencyStatus)>;
    using Params = std::vector<std::pair<std::string, std::string>>;

    struct Options {
        // What the readiness check reports.
        DependencyStatus checkResult = DependencyStatus::Available;
    };

    explicit AnalyticsPlatform(std::filesystem::path logFile);
    AnalyticsPlatform(std::filesystem::path logFile, Options options);

    void CheckDependenciesAsync(CheckCallback onComplete);
    void SetAnalyticsCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return collecting_; }
    // Dropped while collection is off.
    void LogEvent(std::string_view name, const Params& params = {});

    void Pump();

    const std::filesystem::path& logFile() const { return logFile_; }
    Options& options() { return options_; }

private:
    void Append(std::string_view name, const Params& params);

    std::filesystem::path logFile_;
    Options options_;
    bool collecting_ = false;
    bool writeFailed_ = false;
    DeferredCallbacks callbacks_;
};

}  // namespace platform
