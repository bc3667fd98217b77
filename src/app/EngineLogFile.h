#pragma once

#include <atomic>
#include <fstream>
#include <string>

#include "platform/core/EngineLog.h"

namespace QUVO_Base {

// Copies the engine log into a file while it lives, each line as "<level>: <message>" with the level as info,
// warning or error, so a run can be checked afterwards for what went wrong.
class EngineLogFile {
  public:
    // Throws platform::IOException when the file cannot be written.
    explicit EngineLogFile(const std::string& path);
    ~EngineLogFile();
    EngineLogFile(const EngineLogFile&) = delete;
    EngineLogFile& operator=(const EngineLogFile&) = delete;

    static const char* LevelName(platform::LogLevel level);

    // A line could not be written (a full disk, /dev/full): the file stops there and the run should say so.
    bool Failed() const { return failed_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::ofstream out_;
    std::atomic<bool> failed_ = false;
    int sink_ = 0;
};

}  // namespace QUVO_Base
