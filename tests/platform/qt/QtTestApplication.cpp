#include "platform/qt/QtTestApplication.h"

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
    // Never destroyed: at exit Qt's own statics go first, and a QApplication torn down after them crashes.
    static const QApplication* application = new QApplication(argc, argv);
    return application != nullptr;
}

}  // namespace testsupport
