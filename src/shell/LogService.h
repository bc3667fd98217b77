#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CompositeFormat.h"

namespace PelmoLib {

// The application's diagnostic log front-end. Writes nothing until isDebugMode is switched on; then each line goes
// to the engine log and to the on-screen debug console at the same severity. The format variants format first,
// also while the switch is off, so a bad format fails either way.
class LogService {
  public:
    static inline bool isDebugMode = false;

    static void Log(std::string_view msg);
    static void LogDebug(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);

    static void LogFormat(std::string_view format, const std::vector<platform::FormatArg>& args);
    static void LogDebugFormat(std::string_view format, const std::vector<platform::FormatArg>& args);
    static void LogWarningFormat(std::string_view format, const std::vector<platform::FormatArg>& args);
    static void LogErrorFormat(std::string_view format, const std::vector<platform::FormatArg>& args);
};

}  // namespace PelmoLib
