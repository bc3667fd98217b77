/*
 * Keeps process-wide state in function-local statics: the registered scheme names, the sandbox
 * state and the disk folder. BeforeApplication fills the first two, and each controller then reads
 * the names and the folder as it builds its profile.
 */
#include "platform/qt/webengine/QtWebEngineSetup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWebEngineUrlScheme>

namespace platform {
namespace {

std::vector<std::string>& Registered() {
    static std::vector<std::string> schemes;
    return schemes;
}

constexpr const char* kDisableSandbox = "QTWEBENGINE_DISABLE_SANDBOX";

QtWebEngineSetup::Sandbox& State() {
    static QtWebEngineSetup::Sandbox state = QtWebEngineSetup::Sandbox::On;
    return state;
}

// QtWebEngine switches the sandbox off when the variable is set at all, whatever its value.
QtWebEngineSetup::Sandbox FindSandbox() {
    // Asked first, so that a variable already set is reported as the environment's even when
    // running as root.
    if (qEnvironmentVariableIsSet(kDisableSandbox)) {
        return QtWebEngineSetup::Sandbox::OffByEnvironment;
    }
    if (geteuid() != 0) {
        return QtWebEngineSetup::Sandbox::On;
    }
    // Chromium reads the variable as it starts, so it has to be set by then.
    qputenv(kDisableSandbox, "1");
    return QtWebEngineSetup::Sandbox::OffAsRoot;
}

}  // namespace

void QtWebEngineSetup::BeforeApplication(const std::vector<std::string>& customSchemes) {
    static bool done = false;
    // With an application object already there, nothing is registered: CustomSchemes stays empty
    // and SandboxState keeps its initial On.
    if (done || QCoreApplication::instance() != nullptr) {
        return;
    }
    done = true;
    State() = FindSandbox();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    for (const auto& name : customSchemes) {
        QWebEngineUrlScheme scheme(QByteArray::fromStdString(name));
        // Path syntax means an address is the scheme and a path, with no host, as in app:close.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
        Registered().push_back(name);
    }
}

const std::vector<std::string>& QtWebEngineSetup::CustomSchemes() { return Registered(); }

const std::string& QtWebEngineSetup::DiskFolder() {
    static const QTemporaryDir folder;
    static const std::string path = folder.isValid() ? folder.path().toStdString() : std::string();
    return path;
}

QtWebEngineSetup::Sandbox QtWebEngineSetup::SandboxState() { return State(); }

}  // namespace platform
