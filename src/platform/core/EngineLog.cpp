/*
 * Sends each log line to standard error and then to the registered sinks in the order they were
 * added. The level shortcuts all go through Write, and one mutex guards the sinks, the token
 * counter and the console switch.
 */
#include "platform/core/EngineLog.h"

#include <iostream>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, EngineLog::Sink>> sinks;
    int nextToken = 1;
    bool console = true;
};

LogState& State() {
    // Built on first use, so code that runs during static initialization can already log.
    static LogState state;
    return state;
}

}  // namespace

void EngineLog::Info(std::string_view message) { Write(LogLevel::Info, message); }
void EngineLog::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void EngineLog::Error(std::string_view message) { Write(LogLevel::Error, message); }

void EngineLog::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    // Held while the sinks run and not recursive, so a sink must not call back into EngineLog.
    std::lock_guard lock(state.mutex);
    const std::string text(message);
    if (state.console) {
        std::cerr << text << '\n';
    }
    for (auto& [token, sink] : state.sinks) {
        sink(level, text);
    }
}

int EngineLog::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.emplace_back(state.nextToken, std::move(sink));
    return state.nextToken++;
}

void EngineLog::RemoveSink(int token) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Tokens count up from 1 and are not reused; an unknown one removes nothing.
    std::erase_if(state.sinks, [token](const auto& entry) { return entry.first == token; });
}

void EngineLog::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

}  // namespace platform
