#pragma once

#include <optional>

#include "layer_presentation/ICoordinateConverter.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// A straight line on the view's ground plane from the view centre towards the selected facility, at most lengthMax
// long. It is re-placed only on converter deliveries.
class LineSegmentToSelectedIcon : public platform::Component {
  public:
    platform::Ref<platform::LineRenderer> line;
    platform::Ref<platform::LineRenderer> outLine;
    float lineWidth = 1.0f;
    float outlineWidth = 1.0f;
    // In the view's plane units.
    float lengthMax = 500.0f;
    // x longitude, y latitude
    platform::Vector2 selectedIcononLat;

    // Both lines are drawn exactly while a target is given.
    void UpdatePosition(std::optional<platform::Vector3> endLonLat);
    void UpdateCoordinates(const ICoordinateConverter& converter);

  protected:
    void Awake() override;
};

}  // namespace QUVO_Base
