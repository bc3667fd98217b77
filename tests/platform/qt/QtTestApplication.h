#pragma once

namespace testsupport {

// The one QGuiApplication of a Qt test binary, made on first use. Rendering needs the xcb platform on an
// X display; without a display it returns false instead of letting Qt abort the process.
class QtTestApplication {
  public:
    static bool Ensure();
};

}  // namespace testsupport
