#pragma once

namespace testsupport {

// The one QApplication of a Qt test binary (alerts are widgets), made on first use and destroyed when the test
// program ends, after its last test and before the process exits: QtWebEngine stops Chromium's threads only as
// the application goes, and threads still running while the libraries' statics go crash the exit. Rendering needs
// the xcb platform on an X display; without a display it returns false instead of letting Qt abort the process.
class QtTestApplication {
  public:
    static bool Ensure();
};

}  // namespace testsupport
