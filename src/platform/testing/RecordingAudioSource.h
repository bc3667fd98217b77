#pragma once

#include <string>
#include <vector>

#include "platform/services/IAudioSource.h"

namespace platform {

// Records the path of every clip it is asked to play, in order, for tests.
class RecordingAudioSource final : public IAudioSource {
  public:
    std::vector<std::string> played;

    void PlayOneShot(const AudioClip& clip) override { played.push_back(clip.path); }
};

}  // namespace platform
