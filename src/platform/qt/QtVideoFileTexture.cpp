/*
 * Plays a video file endlessly into the sink of the base class, which is the player's only output
 * set here.
 */
#include "platform/qt/QtVideoFileTexture.h"

#include <QUrl>

#include "platform/core/EngineLog.h"

namespace platform {

QtVideoFileTexture::QtVideoFileTexture(const std::string& path, int requestedFps) : QtVideoSinkTexture(requestedFps) {
    player_.setVideoSink(&sink());
    player_.setLoops(QMediaPlayer::Infinite);
    // Connected before setSource, so that an error while loading is logged too.
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, [path](QMediaPlayer::Error, const QString& message) {
        EngineLog::Warning("Camera: the video \"" + path + "\" does not play: " + message.toStdString());
    });
    player_.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
}

// Stops playback while the sink, which belongs to the base class, still exists.
QtVideoFileTexture::~QtVideoFileTexture() { player_.stop(); }

}  // namespace platform
