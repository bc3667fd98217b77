/*
 * Sorts a task's stored error by rethrowing it, so cancellation is dropped and anything else is
 * logged, and supplies a task that has already finished.
 */
#include "platform/core/Task.h"

#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"

namespace platform {

namespace detail {

void ReportUnhandled(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Unhandled exception: ") + e.what());
    } catch (...) {
        EngineLog::Error("Unhandled exception: unknown error");
    }
}

}  // namespace detail

Task<> CompletedTask() { co_return; }

}  // namespace platform
