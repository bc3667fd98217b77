/*
 * Wraps one positioning source, chosen by a text, behind a status that the source's signals move.
 * The constructor parses the text, creates the source and connects two handlers: a valid position
 * sets Running, an error other than a time-out sets Failed. Start takes effect only from Stopped,
 * so after a failure Stop has to come first.
 */
#include "platform/qt/QtLocationService.h"

#include <QGeoPositionInfoSource>
#include <QStringList>
#include <QVariantMap>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

// "nmea:nmea.source=serial:/dev/ttyUSB0,nmea.baud_rate=4800" -> "nmea" and its parameters.
std::pair<QString, QVariantMap> SourceAndParameters(const std::string& text) {
    const QString whole = QString::fromStdString(text);
    // Only the first colon ends the name, so a value such as serial:/dev/ttyUSB0 keeps its own.
    const qsizetype colon = whole.indexOf(':');
    QVariantMap parameters;
    if (colon >= 0) {
        for (const QString& pair : whole.mid(colon + 1).split(',', Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf('=');
            // Refuses a pair without '=' or with an empty key. An empty value passes, and any
            // further '=' belongs to the value.
            if (equals <= 0) {
                throw ArgumentException("--gps-qt needs SOURCE or SOURCE:KEY=VALUE,..., not \"" + text + "\"");
            }
            // A repeated key keeps its last value.
            parameters.insert(pair.left(equals), pair.mid(equals + 1));
        }
    }
    return {colon >= 0 ? whole.left(colon) : whole, parameters};
}

}  // namespace

QtLocationService::QtLocationService(const std::string& source) {
    const auto [name, parameters] = SourceAndParameters(source);
    // An empty name leaves source_ null and so ends in the same exception as an unknown one.
    if (!name.isEmpty()) {
        source_.reset(QGeoPositionInfoSource::createSource(name, parameters, nullptr));
    }
    if (!source_) {
        throw ArgumentException("--gps-qt: no positioning source \"" + name.toStdString() + "\"; Qt offers: " +
                                QGeoPositionInfoSource::availableSources().join(", ").toStdString());
    }
    QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, [this](const QGeoPositionInfo& info) {
        // A position delivered after Stop is dropped; it would otherwise turn the status back to
        // Running.
        if (status_ == LocationServiceStatus::Stopped || !info.isValid()) return;
        const QGeoCoordinate coordinate = info.coordinate();
        last_.latitude = static_cast<float>(coordinate.latitude());
        last_.longitude = static_cast<float>(coordinate.longitude());
        // A fix without height has NaN as its altitude, which is stored as 0.
        last_.altitude = std::isnan(coordinate.altitude()) ? 0.0f : static_cast<float>(coordinate.altitude());
        // Sources report unknown accuracies as NaN; LocationInfo has 0 for them.
        const auto accuracy = [&info](QGeoPositionInfo::Attribute attribute) {
            const qreal value = info.hasAttribute(attribute) ? info.attribute(attribute) : 0.0;
            return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
        };
        last_.horizontalAccuracy = accuracy(QGeoPositionInfo::HorizontalAccuracy);
        last_.verticalAccuracy = accuracy(QGeoPositionInfo::VerticalAccuracy);
        // Milliseconds become seconds with their fraction: 1500 gives 1.5.
        last_.timestamp = static_cast<double>(info.timestamp().toMSecsSinceEpoch()) / 1000.0;
        status_ = LocationServiceStatus::Running;
    });
    QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, [this](QGeoPositionInfoSource::Error e) {
        if (e == QGeoPositionInfoSource::UpdateTimeoutError || e == QGeoPositionInfoSource::NoError) return;
        // Nothing sets this flag back, so after a refusal every later Start fails at once.
        if (e == QGeoPositionInfoSource::AccessError) enabledByUser_ = false;
        status_ = LocationServiceStatus::Failed;
    });
}

// Defined here because the unique_ptr can delete the source only where its type is complete.
QtLocationService::~QtLocationService() = default;

// QtPositioning takes neither an accuracy nor a distance; it is asked for satellites, and the service's poll
// every few seconds thins the fixes.
void QtLocationService::Start(float, float) {
    if (!enabledByUser_) {
        status_ = LocationServiceStatus::Failed;
        return;
    }
    if (status_ != LocationServiceStatus::Stopped) return;
    // Set before startUpdates, so that a status reported during that call is not overwritten.
    status_ = LocationServiceStatus::Initializing;
    source_->setPreferredPositioningMethods(QGeoPositionInfoSource::SatellitePositioningMethods);
    source_->startUpdates();
}

void QtLocationService::Stop() {
    source_->stopUpdates();
    status_ = LocationServiceStatus::Stopped;
}

}  // namespace platform
