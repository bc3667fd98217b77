#pragma once

#include <QMediaPlayer>
#include <string>

#include "platform/qt/QtVideoSinkTexture.h"

namespace platform {

// A recorded walk standing in for the camera: a video file played in a loop. Stopping pauses it, so playing on
// resumes where it was.
class QtVideoFileTexture final : public QtVideoSinkTexture {
  public:
    // The file must exist; a file that does not play says so in the log and stays on the placeholder.
    QtVideoFileTexture(const std::string& path, int requestedFps);
    ~QtVideoFileTexture() override;

  protected:
    void OnPlay() override { player_.play(); }
    void OnStop() override { player_.pause(); }

  private:
    QMediaPlayer player_;
};

}  // namespace platform
