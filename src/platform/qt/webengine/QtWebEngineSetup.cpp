#include "platform/qt/webengine/QtWebEngineSetup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QWebEngineUrlScheme>

namespace platform {
namespace {

std::vector<std::string>& Registered() {
    static std::vector<std::string> schemes;
    return schemes;
}

bool& Disabled() {
    static bool disabled = false;
    return disabled;
}

void DisableSandboxForRoot() {
    if (geteuid() != 0) {
        return;
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    Disabled() = true;
}

}  // namespace

void QtWebEngineSetup::BeforeApplication(const std::vector<std::string>& customSchemes) {
    static bool done = false;
    if (done || QCoreApplication::instance() != nullptr) {
        return;
    }
    done = true;
    DisableSandboxForRoot();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    for (const auto& name : customSchemes) {
        QWebEngineUrlScheme scheme(QByteArray::fromStdString(name));
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
        Registered().push_back(name);
    }
}

const std::vector<std::string>& QtWebEngineSetup::CustomSchemes() { return Registered(); }

bool QtWebEngineSetup::SandboxDisabled() { return Disabled(); }

}  // namespace platform
