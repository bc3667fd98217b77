#pragma once

namespace QUVO_Base {

// The rectangle (degrees) the map centre is kept in; applied only when it has an extent in both directions.
struct MapMoveRange {
    float latitudeMin = 0;
    float longitudeMin = 0;
    float latitudeMax = 0;
    float longitudeMax = 0;

    bool canMove() const { return latitudeMax - latitudeMin != 0 && longitudeMax - longitudeMin != 0; }
};

}  // namespace QUVO_Base
