/*
 * Fails each job at once as denied, without reading its address.
 */
#include "platform/qt/webengine/DeniedSchemeHandler.h"

#include <QWebEngineUrlRequestJob>

namespace platform {

void DeniedSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
}

}  // namespace platform
