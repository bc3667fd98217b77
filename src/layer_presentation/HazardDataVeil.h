#pragma once

#include <memory>
#include <vector>

#include "layer_presentation/ICoordinateConversionObserver.h"
#include "layer_presentation/LoadedHazardArea.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"

namespace QUVO_Base {

// A light hatching over the parts of a view where no shown area layer has its data loaded, so that no data never
// looks like no risk. It lies in the view's drawing plane, placed by the view's converter, and is drawn before the
// hazard areas, so a loaded polygon reaching past its box draws over it. Needs a mesh filter and renderer on its
// object.
class HazardDataVeil : public platform::Component, public ICoordinateConversionObserver {
  public:
    static constexpr float kStripeSpacing = 18.0f;  // drawing-plane units: pixels on the map
    static constexpr float kStripeWidth = 4.0f;

    // What is loaded now; the next converter places the veil around it.
    void SetLoaded(LoadedHazardArea loaded);
    void UpdateCoordinates(const ICoordinateConverter& converter) override;

    // The parts veiled at the last placement, in degrees.
    const std::vector<platform::Rect>& veiledRects() const { return veiledRects_; }

    void Dump(nlohmann::json& out) const override;

  protected:
    void Awake() override;

  private:
    // The stripes of one rectangle of the plane (x, y) as triangles in the plane's (x, 0, y), appended.
    static void AppendHatch(platform::Rect plane, std::vector<platform::Vector3>& vertices,
                            std::vector<std::int32_t>& triangles);

    LoadedHazardArea loaded_{{}};
    std::vector<platform::Rect> veiledRects_;
    std::shared_ptr<platform::Mesh> mesh_;
};

}  // namespace QUVO_Base
