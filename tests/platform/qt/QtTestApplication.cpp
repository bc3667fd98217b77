#include "platform/qt/QtTestApplication.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace testsupport {
namespace {

// Qt aborts the process when its first connection to the display fails, and the virtual display of a test run can
// turn one away while many test processes connect at once; so the display is tried first, a few times.
bool DisplayAnswers() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool connected = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        if (connected) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

QApplication* application = nullptr;

// Every test's windows, views and profiles have gone by the program's end; the application goes after them, while
// Qt's statics still live. Once per program, not per repeat: QtWebEngine does not start again in the same process.
class ApplicationEnd final : public ::testing::EmptyTestEventListener {
  public:
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        delete application;
        application = nullptr;
    }
};

// As the binary loads, so that it hears the end of any run in which the application was made.
[[maybe_unused]] const bool kListening =
    (::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationEnd), true);

}  // namespace

bool QtTestApplication::Ensure() {
    if (QApplication::instance() != nullptr) {
        return true;
    }
    if (std::getenv("DISPLAY") == nullptr || !DisplayAnswers()) {
        return false;
    }
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    return true;
}

}  // namespace testsupport
