/*
 * Sends each log line at or above the minimum level to stderr and to the registered sinks, all
 * held in one shared LogState. LogCapture is built on the same calls: it registers a sink that
 * stores lines and turns stderr off until it is destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel minLevel = LogLevel::Info;
    bool toStderr = true;
};
// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Ids are not reused, so a stale one cannot remove a newer sink.
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}
void Log::SetMinLevel(LogLevel level) {
    State().minLevel = level;
}
LogLevel Log::MinLevel() {
    return State().minLevel;
}
void Log::SetStderr(bool on) {
    State().toStderr = on;
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // The level holds for the sinks too, so a LogCapture does not see lines below it.
    if (level < s.minLevel) return;
    if (s.toStderr)
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(message.size()), message.data());
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

// The old setting is read before it is turned off, so nested captures restore it when they end in
// reverse order.
LogCapture::LogCapture() : prevStderr_(State().toStderr) {
    id_ = Log::AddSink([this](LogLevel l, std::string_view m) { lines_.push_back({l, std::string(m)}); });
    Log::SetStderr(false);
}

LogCapture::~LogCapture() {
    // The sink holds this object's address, so it must go before the object does.
    Log::RemoveSink(id_);
    Log::SetStderr(prevStderr_);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
