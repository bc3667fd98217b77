#include "platform/qt/QtTestApplication.h"

#include <QApplication>
#include <cstdlib>

namespace testsupport {

bool QtTestApplication::Ensure() {
    if (QApplication::instance() != nullptr) {
        return true;
    }
    if (std::getenv("DISPLAY") == nullptr) {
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
