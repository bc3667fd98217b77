#pragma once

#include "platform/services/ILocationService.h"

namespace platform {

// A location service whose status and fix the test sets; it counts the starts and stops it is asked for.
class ScriptedLocationService final : public ILocationService {
  public:
    LocationServiceStatus status = LocationServiceStatus::Stopped;
    // The status a start from Stopped moves to.
    LocationServiceStatus statusAfterStart = LocationServiceStatus::Initializing;
    bool enabledByUser = true;
    LocationInfo data;
    int starts = 0;
    int stops = 0;
    float startAccuracy = 0.0f;
    float startDistance = 0.0f;

    LocationServiceStatus Status() const override { return status; }
    bool IsEnabledByUser() const override { return enabledByUser; }
    void Start(float desiredAccuracyInMeters, float updateDistanceInMeters) override {
        ++starts;
        startAccuracy = desiredAccuracyInMeters;
        startDistance = updateDistanceInMeters;
        if (status == LocationServiceStatus::Stopped) status = statusAfterStart;
    }
    void Stop() override {
        ++stops;
        status = LocationServiceStatus::Stopped;
    }
    LocationInfo LastData() const override { return data; }
};

}  // namespace platform
