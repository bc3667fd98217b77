#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineLog.h"

namespace testsupport {

// Captures the engine log of the running test. A test fails when it wrote an error line that it
// did not declare with ExpectError; captured lines are printed when a test fails.
class LogCapture {
public:
    struct Line {
        platform::LogLevel level;
        std::string text;
    };

    static LogCapture& Current();

    std::vector<Line> Lines() const;
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(platform::LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear();

    // Error lines containing this text are expected by the test.
    void ExpectError(std::string text);
    void AllowAnyError();

    // Called by the test main around each test.
    void Begin();
    std::vector<std::string> UnexpectedErrors() const;
    void End();

private:
    int sink_ = 0;
    std::vector<std::string> expected_;
    bool anyError_ = false;
};

}  // namespace testsupport
