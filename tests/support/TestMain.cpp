/*
 * Runs the GoogleTest binary with a listener that opens the shared log capture before a test and
 * closes it afterwards. Error lines the capture holds as unexpected are printed with the test's
 * name and remembered in the listener's flag. They do not fail the test itself, so main joins that
 * flag with the result of RUN_ALL_TESTS to form the exit code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "support/LogCapture.h"

namespace {

// Wraps every test in a log capture and fails the run on an unexpected error line.
class LogListener : public ::testing::EmptyTestEventListener {
public:
    bool failed = false;

    void OnTestStart(const ::testing::TestInfo&) override { testsupport::LogCapture::Current().Begin(); }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        auto& capture = testsupport::LogCapture::Current();
        capture.End();
        const auto unexpected = capture.UnexpectedErrors();
        for (const auto& text : unexpected) {
            std::cout << "Unexpected error log line in " << info.test_suite_name() << "." << info.name() << ": "
                      << text << "\n";
        }
        if (!unexpected.empty()) {
            failed = true;
        }
        if (info.result()->Failed() || !unexpected.empty()) {
            std::cout << "Engine log of the test:\n";
            for (const auto& text : capture.Messages()) {
                std::cout << "  " << text << "\n";
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    platform::EngineLog::SetConsoleEnabled(std::getenv("HAZARDMAP_TEST_LOG") != nullptr);
    // Append hands ownership to GoogleTest, which keeps the listener until the UnitTest singleton
    // is destroyed, so main can still read its flag after the run and must not delete it.
    auto* listener = new LogListener;
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);
    const int result = RUN_ALL_TESTS();
    return result != 0 || listener->failed ? 1 : 0;
}
