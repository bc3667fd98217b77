#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/IBrowserController.h"

namespace testsupport {

// Waiting for a web view's events: they arrive through Qt's event loop, which runs until they came or a generous
// time has passed.
class WebViewWait {
  public:
    // Runs the loop (and eachTurn, between its turns) until the condition holds or the time is up; answers it.
    static bool Until(const std::function<bool()>& condition, const std::function<void()>& eachTurn = {},
                      int timeoutMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (condition()) return true;
            if (clock.elapsed() >= timeoutMs) return false;
            if (eachTurn) eachTurn();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // The page's answer to a script as text, "error: " and the error's text when it failed; nothing when it never
    // answered.
    static std::optional<std::string> Eval(platform::IBrowserController& browser, const std::string& script,
                                           const std::function<void()>& eachTurn = {}) {
        std::optional<std::string> result;
        browser.EvalJS(
            script, [&](const std::string& value) { result = value; },
            [&](const std::exception& e) { result = std::string("error: ") + e.what(); });
        Until([&] { return result.has_value(); }, eachTurn);
        return result;
    }
};

}  // namespace testsupport
