#pragma once

#include <memory>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// A graduated bar standing on the ground, barMeter metres high in alternating one-metre bands of color1 and color2
// (a 1 x 2 texture repeated every 2 m, sampled without smoothing), with a label at every whole metre below its
// top and markers at given heights. It builds itself once, when it starts, on its object's mesh and renderer.
class WaterLevelBar : public platform::Component {
  public:
    struct PlateInfo {
        platform::Ref<platform::SceneObject> plate;
        float meter = 0.0f;
    };

    // Labels are made for 1 to maxMeter - 1 metres.
    static constexpr int maxMeter = 20;
    // The labels' canvas counts in centimetres, since text sizes are whole numbers; a font size of 1 is letters
    // a tenth of a metre high.
    static constexpr float kLabelUnitsPerMeter = 100.0f;
    static constexpr float kLabelUnitsPerFontSize = 10.0f;

    std::vector<PlateInfo> plateInfos;
    int barMeter = 10;
    float barWidth = 0.5f;
    float fontSize = 1.2f;
    platform::Color color1 = platform::Color::white();
    platform::Color color2 = platform::Color::red();
    // Draws the labels; set in the scene.
    platform::Ref<platform::Camera> labelCamera;

    const std::shared_ptr<platform::Mesh>& mesh() const { return mesh_; }
    const std::shared_ptr<platform::Material>& material() const { return material_; }
    const std::vector<platform::Ref<platform::Text>>& txtList() const { return txtList_; }

  protected:
    void Start() override { ReBar(); }

  private:
    void ReBar();
    void CreateLabels();
    void CreateMaterial();
    void BuildMesh();

    std::shared_ptr<platform::Mesh> mesh_;
    std::shared_ptr<platform::Material> material_;
    std::vector<platform::Ref<platform::Text>> txtList_;
};

}  // namespace QUVO_Base
