#include "app/EngineLogFile.h"

#include "platform/core/Exceptions.h"

namespace QUVO_Base {

EngineLogFile::EngineLogFile(const std::string& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) {
        throw platform::IOException("--log: cannot write the log \"" + path + "\"");
    }
    // Sinks run under the log's lock, so lines from other threads do not interleave. Each line is flushed, so a run
    // that crashes still leaves what it wrote.
    sink_ = platform::EngineLog::AddSink([this](platform::LogLevel level, const std::string& message) {
        if (failed_) {
            return;
        }
        out_ << LevelName(level) << ": " << message << std::endl;
        failed_ = !out_;
    });
}

EngineLogFile::~EngineLogFile() { platform::EngineLog::RemoveSink(sink_); }

const char* EngineLogFile::LevelName(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Info:
            return "info";
        case platform::LogLevel::Warning:
            return "warning";
        case platform::LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace QUVO_Base
