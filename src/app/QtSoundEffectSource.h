#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/services/IAudioSource.h"

class QSoundEffect;

namespace QUVO_Base {

// Plays clips through QtMultimedia's sound effects, each file loaded once. Without an audio output it plays
// nothing and says so once in the log.
class QtSoundEffectSource final : public platform::IAudioSource {
  public:
    // Clip paths are relative to the packaged-assets folder.
    explicit QtSoundEffectSource(std::string packagedAssetsPath);
    ~QtSoundEffectSource() override;

    void PlayOneShot(const platform::AudioClip& clip) override;

  private:
    std::string root_;
    bool hasOutput_;
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
};

}  // namespace QUVO_Base
