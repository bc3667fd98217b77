#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// The engine's console log. A line's text is its message: no timestamp, no prefix.
// Safe to write from any thread; sinks are called under the log's lock.
class EngineLog {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);

    // The console sink writes every line to standard error; on by default.
    static void SetConsoleEnabled(bool enabled);
};

}  // namespace platform
