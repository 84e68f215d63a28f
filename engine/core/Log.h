#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

// Leveled log with pluggable sinks. Without a sink, lines at or above the minimum level go to stderr.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    // Whether the built-in stderr sink writes (it does unless turned off, e.g. by a capturing test).
    static void SetStderr(bool on);

    static void Write(LogLevel level, std::string_view message);

    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
};

// Collects every line logged while it lives; the stderr sink is quiet meanwhile.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> Texts(LogLevel level) const;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
    bool prevStderr_;
};

}  // namespace engine
