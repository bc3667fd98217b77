/*
 * Plays clips from the packaged assets folder through Qt, keeping one effect per clip path.
 */
#include "app/QtSoundEffectSource.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "platform/core/EngineLog.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {

QtSoundEffectSource::QtSoundEffectSource(std::string packagedAssetsPath)
    : root_(std::move(packagedAssetsPath)), hasOutput_(!QMediaDevices::audioOutputs().isEmpty()) {
    if (!hasOutput_) {
        platform::EngineLog::Info("Sound: no audio output; sounds are not played");
    }
}

QtSoundEffectSource::~QtSoundEffectSource() = default;

void QtSoundEffectSource::PlayOneShot(const platform::AudioClip& clip) {
    if (!hasOutput_) {
        return;
    }
    auto& effect = effects_[clip.path];
    // The lookup adds an empty entry for a new path, so the first play creates the effect and
    // later ones reuse it. It must stay alive, because play returns before the sound ends.
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(QString::fromStdString(platform::JoinPath(root_, clip.path))));
    }
    effect->play();
}

}  // namespace QUVO_Base
