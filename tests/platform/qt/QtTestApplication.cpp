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
    static QApplication application(argc, argv);
    return true;
}

}  // namespace testsupport
