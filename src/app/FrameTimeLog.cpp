#include "app/FrameTimeLog.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace QUVO_Base {

FrameTimeLog::FrameTimeLog(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) {
        throw platform::IOException("cannot write the frame log \"" + path + "\"");
    }
}

// Flushed by line, so a run that is killed still leaves its frames.
void FrameTimeLog::Add(double milliseconds) {
    out_ << platform::NumberText::Fixed(milliseconds, 3) << '\n' << std::flush;
}

}  // namespace QUVO_Base
