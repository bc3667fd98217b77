/*
 * Checks that log calls reach both the engine log and the debug console with their severity, and
 * only while the debug switch is on. LogCapture supplies the engine's side of the comparison.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "shell/DebugConsole.h"
#include "shell/LogService.h"
#include "support/LogCapture.h"

using PelmoLib::DebugConsole;
using PelmoLib::LogService;
using platform::LogLevel;

namespace {
// Sets the global debug switch for one scope. The destructor turns it off even when a failed
// assertion leaves the test early, so the next test starts with it off.
struct DebugSwitch {
    explicit DebugSwitch(bool on) { LogService::isDebugMode = on; }
    ~DebugSwitch() { LogService::isDebugMode = false; }
};
}  // namespace

TEST(LogService, WritesNothingWhileTheSwitchIsOff) {
    DebugSwitch off(false);
    LogService::Log("hidden");
    LogService::LogFormat("hidden {0}", {1});
    EXPECT_TRUE(testsupport::LogCapture::Current().Messages().empty());
}

TEST(LogService, WritesEachSeverityToTheEngineLogAndTheConsole) {
    DebugSwitch on(true);
    auto& log = testsupport::LogCapture::Current();
    // Declares the deliberate error line, which UnexpectedErrors would otherwise report.
    log.ExpectError("Error:AppMain Initialize:boom");
    LogService::Log("info");
    LogService::LogWarningFormat("warn {0}", {2});
    LogService::LogErrorFormat("Error:AppMain Initialize:{0}", {"boom"});

    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "warn 2");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    ASSERT_NE(DebugConsole::Existing(), nullptr);
    const auto& console = DebugConsole::Existing()->Lines();
    // At least three, since the console may also hold earlier lines; only the newest is compared.
    ASSERT_GE(console.size(), 3u);
    EXPECT_EQ(console.back().text, "Error:AppMain Initialize:boom");
    EXPECT_EQ(console.back().level, LogLevel::Error);
}

TEST(LogService, BadFormatFailsAlsoWhileTheSwitchIsOff) {
    for (bool on : {false, true}) {
        DebugSwitch debug(on);
        // Placeholders count from 0, so {1} needs a second argument. Formatting is checked even
        // when nothing would be written.
        EXPECT_THROW(LogService::LogFormat("{1}", {"one"}), platform::FormatException);
    }
}
