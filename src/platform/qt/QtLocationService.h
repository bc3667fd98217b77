#pragma once

#include <memory>
#include <string>

#include "platform/services/ILocationService.h"

class QGeoPositionInfoSource;

namespace platform {

// Positioning from one of QtPositioning's sources, named explicitly: a serial or file NMEA receiver through the
// "nmea" source, the system's location service through "geoclue2". The system's default source is never taken
// unasked. A started source is Initializing until its first position, then Running; a source that never answers
// stays Initializing, since a time-out is not a failure. Refused access means the user has not allowed the
// location; a closed or unusable source has failed.
class QtLocationService final : public ILocationService {
  public:
    // "SOURCE" or "SOURCE:KEY=VALUE,KEY=VALUE", for example "nmea:nmea.source=serial:/dev/ttyUSB0". Throws
    // ArgumentException, naming the sources Qt offers, when there is no such source.
    explicit QtLocationService(const std::string& source);
    ~QtLocationService() override;

    LocationServiceStatus Status() const override { return status_; }
    bool IsEnabledByUser() const override { return enabledByUser_; }
    void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) override;
    void Stop() override;
    LocationInfo LastData() const override { return last_; }

  private:
    std::unique_ptr<QGeoPositionInfoSource> source_;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    bool enabledByUser_ = true;
    LocationInfo last_;
};

}  // namespace platform
