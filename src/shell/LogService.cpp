/*
 * Funnels the severity and format variants into one Write, which checks isDebugMode and then hands
 * the line to the engine log and the debug console. The format variants build their text first and
 * pass it to the plain variant of the same severity, so the switch is tested in one place only.
 */
#include "shell/LogService.h"

#include "platform/core/EngineLog.h"
#include "shell/DebugConsole.h"

namespace PelmoLib {
namespace {

void Write(platform::LogLevel level, std::string_view msg) {
    if (!LogService::isDebugMode) {
        return;
    }
    platform::EngineLog::Write(level, msg);
    DebugConsole::Instance().Write(level, std::string(msg));
}

}  // namespace

void LogService::Log(std::string_view msg) { Write(platform::LogLevel::Info, msg); }
// Goes out at Info severity, so neither target can tell these lines from those of Log.
void LogService::LogDebug(std::string_view msg) { Write(platform::LogLevel::Info, msg); }
void LogService::LogWarning(std::string_view msg) { Write(platform::LogLevel::Warning, msg); }
void LogService::LogError(std::string_view msg) { Write(platform::LogLevel::Error, msg); }

void LogService::LogFormat(std::string_view format, const std::vector<platform::FormatArg>& args) {
    Log(platform::CompositeFormat(format, args));
}
void LogService::LogDebugFormat(std::string_view format, const std::vector<platform::FormatArg>& args) {
    LogDebug(platform::CompositeFormat(format, args));
}
void LogService::LogWarningFormat(std::string_view format, const std::vector<platform::FormatArg>& args) {
    LogWarning(platform::CompositeFormat(format, args));
}
void LogService::LogErrorFormat(std::string_view format, const std::vector<platform::FormatArg>& args) {
    LogError(platform::CompositeFormat(format, args));
}

}  // namespace PelmoLib
