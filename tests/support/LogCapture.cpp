/*
 * Collects the engine log lines of one test and picks out the errors that the test did not
 * announce. Begin empties the state and registers a sink, the sink appends each line, and End
 * removes it. The lines stay readable after End, until the next Begin or Clear.
 */
#include "support/LogCapture.h"

#include <algorithm>
#include <mutex>

namespace testsupport {
namespace {
// Guards only the captured lines. It is not recursive, so Lines() and Clear() must not be called
// while it is held.
std::mutex linesMutex;
std::vector<LogCapture::Line> lines;
}  // namespace

LogCapture& LogCapture::Current() {
    static LogCapture capture;
    return capture;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    // Returns a copy made under the lock, so the other queries can filter it unlocked while lines
    // are still being written.
    std::lock_guard lock(linesMutex);
    return lines;
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (const auto& line : Lines()) {
        out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> LogCapture::Messages(platform::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : Lines()) {
        if (line.level == level) {
            out.push_back(line.text);
        }
    }
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    const auto all = Lines();
    return std::any_of(all.begin(), all.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(linesMutex);
    lines.clear();
}

void LogCapture::ExpectError(std::string text) { expected_.push_back(std::move(text)); }

void LogCapture::AllowAnyError() { anyError_ = true; }

void LogCapture::Begin() {
    // State is cleared before the sink is added, so nothing from the previous test is counted and
    // no line of this one is lost.
    Clear();
    expected_.clear();
    anyError_ = false;
    sink_ = platform::EngineLog::AddSink([](platform::LogLevel level, const std::string& text) {
        std::lock_guard lock(linesMutex);
        lines.push_back({level, text});
    });
}

std::vector<std::string> LogCapture::UnexpectedErrors() const {
    std::vector<std::string> out;
    if (anyError_) {
        return out;
    }
    // An error passes if it contains any one expected text, so one entry can cover many lines. An
    // expected text that never appears is not reported.
    for (const auto& text : Messages(platform::LogLevel::Error)) {
        const bool expected = std::any_of(expected_.begin(), expected_.end(),
                                          [&](const std::string& e) { return text.find(e) != std::string::npos; });
        if (!expected) {
            out.push_back(text);
        }
    }
    return out;
}

void LogCapture::End() { platform::EngineLog::RemoveSink(sink_); }

}  // namespace testsupport
