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
    // The folder of this process's own where the profiles keep what Chromium writes to the disk even for an
    // in-memory profile (its GPU shader cache, in mapped files): by default that is one folder per application name,
    // and another process of the name that rewrites the files there kills this one. Made on first use and removed as
    // the process ends, after the application object (and with it Chromium) has gone; empty when it cannot be made.
    static const std::string& DiskFolder();
    // Whether Chromium's sandbox is on, as BeforeApplication found or set it (QTWEBENGINE_DISABLE_SANDBOX, set by
    // the environment or by us); the caller logs it once its log is set up.
    static Sandbox SandboxState();
};

}  // namespace platform
