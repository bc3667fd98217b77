#pragma once

#include <string>
#include <vector>

namespace platform {

// What QtWebEngine needs before the application object exists: the custom schemes its pages use (so that
// navigations to them reach the web view's scheme check even from a script), OpenGL contexts shared with the
// engine process, and, when running as root, Chromium's sandbox switched off, since Chromium refuses to start a
// sandboxed renderer as root.
class QtWebEngineSetup {
  public:
    enum class Sandbox { On, OffAsRoot, OffByEnvironment };

    // Once, before the QApplication; later calls change nothing.
    static void BeforeApplication(const std::vector<std::string>& customSchemes);
    // The custom schemes registered by BeforeApplication.
    static const std::vector<std::string>& CustomSchemes();
    // Whether Chromium's sandbox is on, as BeforeApplication found or set it (QTWEBENGINE_DISABLE_SANDBOX, set by
    // the environment or by us); the caller logs it once its log is set up.
    static Sandbox SandboxState();
};

}  // namespace platform
