#include "app/FrameTimeLog.h"

#include <cstdio>

#include "platform/core/Exceptions.h"

namespace QUVO_Base {

FrameTimeLog::FrameTimeLog(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) {
        throw platform::IOException("cannot write the frame log \"" + path + "\"");
    }
}

// Flushed by line, so a run that is killed still leaves its frames.
void FrameTimeLog::Add(double milliseconds) {
    char line[32];
    std::snprintf(line, sizeof line, "%.3f\n", milliseconds);
    out_ << line << std::flush;
}

}  // namespace QUVO_Base
