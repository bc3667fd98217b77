#pragma once

#include <QWebEngineUrlSchemeHandler>

namespace platform {

// Answers every request for a registered custom scheme with a refusal. Registered schemes are only ever held
// back as scheme messages; one that is not intercepted at the time fails to load instead of being blocked unseen.
class DeniedSchemeHandler final : public QWebEngineUrlSchemeHandler {
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

}  // namespace platform
