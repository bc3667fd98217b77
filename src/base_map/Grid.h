#pragma once

#include <memory>
#include <vector>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// A square reference grid: a filled plane on the object's own mesh and renderer, with size + 1 lines in each
// direction offsetLineHeight above it along its normal. It builds itself when it starts and again in any frame in
// which one of its settings differs from the last build.
class Grid : public platform::Component {
  public:
    enum class Face { xy = 0, zx = 1, yz = 2 };

    float lineWidth = 1;
    std::shared_ptr<platform::Material> gridMaterial;
    std::shared_ptr<platform::Material> planeMaterial;
    float gridSize = 1;
    int size = 8;
    float offsetLineHeight = 0.1f;
    Face face = Face::xy;

    // The lines of the last build, in creation order.
    const std::vector<platform::Ref<platform::LineRenderer>>& lineRenderers() const { return lineRenderers_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    bool SettingsChanged() const;
    void ClampSettings();
    void ReGrid();
    void ClearGrid();
    void BuildPlane(float half, const platform::Quaternion& rotation);
    void CreateLine(platform::Vector3 start, platform::Vector3 end, const platform::Quaternion& rotation);
    static platform::Vector3 Normal(Face face);

    float prelineWidth = 1;
    float preGridSize = 0;
    int preSize = 0;
    float preOffsetLineHeight = 0;
    Face preFace = Face::zx;
    std::vector<platform::Ref<platform::LineRenderer>> lineRenderers_;
    platform::Ref<platform::MeshRenderer> planeMeshRenderer;
    std::shared_ptr<platform::Mesh> planeMesh;
};

}  // namespace QUVO_Base
