#pragma once

#include <map>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace PelmoLib::Views {

// Draws the boundary of every flat mesh under targetObject as a closed line, with or without the mesh itself.
class OutlineCreator : public platform::Component {
  public:
    struct OutlineInfo {
        platform::Ref<platform::MeshRenderer> meshRenderer;
        platform::Ref<platform::MeshFilter> meshFilter;
        platform::Ref<platform::LineRenderer> lineRenderer;
        // Each boundary vertex to the next one along the boundary.
        std::map<int, int> edgeVtxIdxs;
    };

    float lineWidth = 1.0f;
    std::shared_ptr<platform::Material> material;
    platform::Ref<platform::SceneObject> targetObject;
    bool isRenderMesh = true;

    // The edges that belong to one triangle only, each start vertex to its end vertex (the first pair wins).
    static std::map<int, int> GetEdges(const platform::Mesh& mesh);
    void UpdateOutlies();

    const std::map<const platform::SceneObject*, OutlineInfo>& outlines() const { return outlines_; }

  protected:
    void Awake() override;

  private:
    std::map<const platform::SceneObject*, OutlineInfo> outlines_;
};

}  // namespace PelmoLib::Views
