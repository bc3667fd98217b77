#pragma once

#include <string>

namespace platform {

// A sound to play: a WAV file of the packaged assets.
struct AudioClip {
    std::string path;
};

// Plays short sounds. A machine without an audio output plays nothing.
class IAudioSource {
  public:
    virtual ~IAudioSource() = default;
    virtual void PlayOneShot(const AudioClip& clip) = 0;
};

}  // namespace platform
