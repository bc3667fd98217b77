#pragma once

namespace testsupport {

// The one QApplication of a Qt test binary (alerts are widgets), made on first use. Rendering needs the xcb
// platform on an X display; without a display it returns false instead of letting Qt abort the process.
class QtTestApplication {
  public:
    static bool Ensure();
};

}  // namespace testsupport
