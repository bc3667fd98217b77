#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "hazard_data/HazardAreaModel.h"
#include "layer_presentation/HazardLayerContainer.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Material.h"

namespace QUVO_Base {

// Draws area layers as meshes on the container's horizontal plane, one object and overlay material per layer and
// category ("areaGrp/<layer>_<category>/mesh_<n>"). Meshes are built frame by frame on each converter delivery.
class HazardAreaContainer : public HazardLayerContainer<HazardAreaModel> {
  public:
    class CategoryInfo {
      public:
        platform::Ref<platform::SceneObject> go;
        std::shared_ptr<platform::Material> mate;
    };
    using CategoryInfos = tsl::ordered_map<int, CategoryInfo>;

    // A category's pending vertices are emitted as a mesh once they are more than this. A polygon with more vertices
    // is drawn in pieces of whole triangles holding at most this many vertices each.
    static constexpr std::size_t meshMaxVtxCnt = 25000;
    // The pause after each emitted mesh.
    static constexpr double createMeshDelaySec = 0.01;
    // Vertices converted since the last pause after which the build also waits a frame.
    static constexpr std::size_t sliceMaxVtxCnt = 50000;

    void SetControlVisibility(bool value) override;
    // Stops a running build and starts one for the given held layers, or all when none are named.
    void UpdateCoordinates(const ICoordinateConverter& converter, const LayerIds& refreshLayerIds) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void DisAppeared() override;
    void PostAddLayer(const HazardAreaModel& layerMdl) override;
    void PreRemoveLayer(const HazardAreaModel& layerMdl) override;
    platform::SceneObject& CreatePoolObject() override;
    void DestoryPoolObject(platform::SceneObject& go) override;

    void ClearMesh(HazardLayerId layerId);
    void ClearCategoryInfos(CategoryInfos& ctgryInfos);
    void ClearCreateMeshDisp();
    platform::SceneObject& CreateMesh(std::vector<platform::Vector3> vertices, std::vector<std::int32_t> indeces,
                                      const std::shared_ptr<platform::Material>& mate, platform::SceneObject& parentGo);

    tsl::ordered_map<int, CategoryInfos> ctgryLayerInfos;
    platform::Ref<platform::SceneObject> areaGrp;
    platform::RoutineHandle createMeshDisp;

  private:
    struct PendingMesh {
        std::vector<platform::Vector3> vertices;
        std::vector<std::int32_t> indeces;
    };
    // What a category's polygons not yet copied into a mesh hold.
    using CategoryRemainder = HazardAreaModel::CategoryCount;
    using CategoryRemainders = HazardAreaModel::CategoryCounts;

    // Cuts a polygon into pieces of whole triangles, in their order, each numbering at most maxVertices vertices of
    // its own in order of first use, so that one huge polygon is converted and emitted over many frames.
    class PolygonPieces {
      public:
        PolygonPieces(const HazardPolygonModel& poly, std::size_t maxVertices) : poly_(poly), maxVertices_(maxVertices) {}
        bool Done() const { return next_ + 3 > poly_.indeces.size(); }
        // Appends the next piece's vertices, converted onto the view, and its triangles; returns its vertex count.
        std::size_t AppendNext(PendingMesh& mesh, const ICoordinateConverter& converter);

      private:
        const HazardPolygonModel& poly_;
        std::size_t maxVertices_;
        std::size_t next_ = 0;                                // the first index of the next piece
        std::unordered_map<int, std::int32_t> meshIndexOf_;  // the piece's vertices by polygon index
    };

    // The polygon's vertices, converted onto the view, and its triangles, numbered after the mesh's vertices.
    static void AppendPolygon(PendingMesh& mesh, const HazardPolygonModel& poly, const ICoordinateConverter& converter);
    // The polygon, or its next piece when it is cut, appended to the mesh and counted off what the category has left;
    // returns the vertices converted.
    static std::size_t AppendPart(PendingMesh& mesh, const HazardPolygonModel& poly, PolygonPieces* pieces,
                                  const ICoordinateConverter& converter, CategoryRemainder& remainder);
    // Each category's vertices and indices, and the most vertices one polygon or piece has.
    static CategoryRemainders CountCategories(const HazardAreaModel& mdl, std::size_t& largestPolygon);
    // A new mesh holds at most the vertex limit plus one polygon: it reserves that or what is left, whichever is
    // less, so that copying a large layer does not reallocate as it goes.
    static void Reserve(PendingMesh& mesh, const CategoryRemainder& left, std::size_t largestPolygon);

    platform::Task<> CreateMesh(const ICoordinateConverter& converter, std::vector<HazardLayerId> layerIds,
                                platform::CancellationToken token);
    platform::Task<> CreateLayerMesh(const ICoordinateConverter& converter, HazardLayerId layerId,
                                     platform::CancellationToken token);
    // The category's info, made with its object and material on first use; none when the layer is gone.
    const CategoryInfo* GetOrCreateCategoryInfo(const HazardAreaModel& mdl, HazardCategoryId categoryId);
};

}  // namespace QUVO_Base
