#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "platform/core/EngineLog.h"

namespace PelmoLib {

// The lines the on-screen debug console lists. It comes into being with the first line written to it; the overlay
// that shows it reads Lines() and Version() and redraws when the version changes.
class DebugConsole {
  public:
    struct Line {
        platform::LogLevel level;
        std::string text;
    };

    static constexpr std::size_t kMaxLines = 200;

    // The console, or null while no line has been written.
    static DebugConsole* Existing();
    static DebugConsole& Instance();

    void Write(platform::LogLevel level, std::string text);
    const std::deque<Line>& Lines() const { return lines_; }
    std::size_t Version() const { return version_; }

  private:
    static std::unique_ptr<DebugConsole>& Slot();

    std::deque<Line> lines_;
    std::size_t version_ = 0;
};

}  // namespace PelmoLib
