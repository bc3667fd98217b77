#pragma once

#include <fstream>
#include <string>

namespace QUVO_Base {

// Writes how long each frame took, one line per frame in milliseconds, for measuring a run afterwards.
class FrameTimeLog {
  public:
    // Throws platform::IOException when the file cannot be written.
    explicit FrameTimeLog(const std::string& path);
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    void Add(double milliseconds);

  private:
    std::ofstream out_;
};

}  // namespace QUVO_Base
