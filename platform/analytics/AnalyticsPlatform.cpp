/*
 * Appends analytics events to a local file and answers the readiness check through a deferred
 * callback. Both LogEvent and the switch to collecting end in Append, which opens the file, writes
 * one line and closes it again. The first write failure sets a flag that silences every later
 * Append.
 */
#include "platform/analytics/AnalyticsPlatform.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {
namespace {

std::string LocalTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace

AnalyticsPlatform::AnalyticsPlatform(std::filesystem::path logFile)
    : AnalyticsPlatform(std::move(logFile), Options{}) {}

AnalyticsPlatform::AnalyticsPlatform(std::filesystem::path logFile, Options options)
    : logFile_(std::move(logFile)), options_(options) {}

void AnalyticsPlatform::CheckDependenciesAsync(CheckCallback onComplete) {
    if (!onComplete) return;
    // The outcome is fixed when the check starts, as the device's state would be.
    callbacks_.Post(
        [onComplete = std::move(onComplete), status = options_.checkResult] { onComplete(status); });
}

void AnalyticsPlatform::SetAnalyticsCollectionEnabled(bool enabled) {
    // Switching on twice records one session_start; switching off and on again records another.
    if (enabled == collecting_) return;
    collecting_ = enabled;
    if (collecting_) Append("session_start", {});
}

void AnalyticsPlatform::LogEvent(std::string_view name, const Params& params) {
    if (collecting_) Append(name, params);
}

void AnalyticsPlatform::Pump() {
    callbacks_.Pump();
}

void AnalyticsPlatform::Append(std::string_view name, const Params& params) {
    if (writeFailed_) return;
    nlohmann::json line = {{"time", LocalTimeText()}, {"event", name}, {"params", nlohmann::json::object()}};
    // A key given twice keeps its last value.
    for (const auto& [key, value] : params) line["params"][key] = value;

    std::ofstream out(logFile_, std::ios::app | std::ios::binary);
    // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw on them; the
    // indent of -1 keeps the object on one line.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Covers a failed open as well as a write error the stream has noticed.
    if (!out) {
        writeFailed_ = true;
        engine::Log::Error("{}: cannot write the analytics log; events are dropped", logFile_.string());
    }
}

}  // namespace platform
