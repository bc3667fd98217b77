#pragma once

#include <map>
#include <memory>

#include "platform/services/IAudioSource.h"

namespace PelmoLib::Views {

// The button sounds: clips by kind, played once each on one audio source. Main thread only.
class SoundController {
  public:
    enum class AudioType { None = 0, SE_BtnDef = 1 };
    using Clips = std::map<AudioType, platform::AudioClip>;

    SoundController() = delete;

    static void Initialize(std::shared_ptr<platform::IAudioSource> src, Clips clips);
    // Nothing without a source or a clip of that kind.
    static void PlayOneShot(AudioType clipType);
};

}  // namespace PelmoLib::Views
