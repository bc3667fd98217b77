/*
 * Turns the polygons of hazard layers into flat coloured meshes and rebuilds them when the map's
 * coordinates change. UpdateCoordinates starts a routine that takes the layers one after another;
 * CreateLayerMesh gathers each layer's polygons into one pending mesh per category, and each
 * finished mesh goes to a pooled object under that category's object. The work is spread over
 * frames by pauses, during which layers may come and go. ctgryLayerInfos is the link: a layer has
 * an entry there from PostAddLayer to PreRemoveLayer, and a build that no longer finds it stops.
 */
#include "layer_presentation/HazardAreaContainer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "pelmolib/ColorUtility.h"
#include "platform/core/Delays.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"

namespace QUVO_Base {

namespace {

constexpr const char* kOverlayShader = "_QUVO_Base/StencilOverlayShader";

// White stands in for a category without a colour and for a colour that does not parse. The
// negative test comes before the cast, which would turn -1 into a huge index. The model's colours
// are written without the leading "#".
platform::Color CategoryColor(const HazardAreaModel& mdl, int category) {
    if (category < 0 || static_cast<std::size_t>(category) >= mdl.categoryClrs.size()) {
        return platform::Color::white();
    }
    const auto parsed =
        PelmoLib::Utils::ColorUtility::TryParseHtmlString("#" + mdl.categoryClrs[static_cast<std::size_t>(category)]);
    return parsed.value_or(platform::Color::white());
}

}  // namespace

void HazardAreaContainer::SetControlVisibility(bool value) {
    if (areaGrp) {
        areaGrp->SetActive(value);
    }
}

void HazardAreaContainer::UpdateCoordinates(const ICoordinateConverter& converter, const LayerIds& refreshLayerIds) {
    if (!areaGrp || !areaGrp->activeSelf() || !isActiveAndEnabled()) {
        return;
    }
    // Two builds must not run at once: both would fill and clear the same category objects.
    ClearCreateMeshDisp();
    std::vector<HazardLayerId> layerIds = HeldLayerIds(refreshLayerIds);
    // The routine holds the converter by reference over many frames, so the caller must keep it
    // alive until the build ends or is stopped. The layer ids are copied.
    createMeshDisp = StartRoutine([this, &converter, layerIds](platform::CancellationToken token) {
        return CreateMesh(converter, layerIds, token);
    });
}

void HazardAreaContainer::Awake() {
    HazardLayerContainer::Awake();
    platform::SceneObject& group = sceneObject().scene().CreateObject("areaGrp", &transform());
    group.SetLayer(sceneObject().layer());
    areaGrp = &group;
}

void HazardAreaContainer::OnDestroy() {
    // The meshes go with their category objects: the subtree is being destroyed and cannot move to the pool.
    ClearCreateMeshDisp();
    for (auto it = ctgryLayerInfos.begin(); it != ctgryLayerInfos.end(); ++it) {
        ClearCategoryInfos(it.value());
    }
    ctgryLayerInfos.clear();
    if (areaGrp) {
        platform::Scene::Destroy(*areaGrp);
    }
    HazardLayerContainer::OnDestroy();
}

void HazardAreaContainer::DisAppeared() {
    HazardLayerContainer::DisAppeared();
    // A build left running would go on adding meshes to a view that is no longer shown.
    ClearCreateMeshDisp();
}

void HazardAreaContainer::PostAddLayer(const HazardAreaModel& layerMdl) {
    ctgryLayerInfos[layerMdl.layerId.value()] = CategoryInfos();
}

void HazardAreaContainer::PreRemoveLayer(const HazardAreaModel& layerMdl) {
    const int layer = layerMdl.layerId.value();
    // The meshes go back to the pool first; destroying the category objects while they are still
    // children would destroy them as well.
    ClearMesh(layerMdl.layerId);
    if (auto infos = ctgryLayerInfos.find(layer); infos != ctgryLayerInfos.end()) {
        ClearCategoryInfos(infos.value());
    }
    // Erasing the entry is also what tells a paused build of this layer to end.
    ctgryLayerInfos.erase(layer);
}

platform::SceneObject& HazardAreaContainer::CreatePoolObject() {
    platform::SceneObject& go = sceneObject().scene().CreateObject("");
    // Each pooled object owns a mesh from the start; ClearMesh and CreateMesh use it without a
    // null check.
    go.AddComponent<platform::MeshFilter>().mesh = std::make_shared<platform::Mesh>();
    go.AddComponent<platform::MeshRenderer>();
    return go;
}

void HazardAreaContainer::DestoryPoolObject(platform::SceneObject& go) {
    auto* filter = go.GetComponent<platform::MeshFilter>();
    auto* renderer = go.GetComponent<platform::MeshRenderer>();
    if (filter != nullptr) {
        // Only this object's reference is dropped. The material released below is shared by all
        // the meshes of a category and lives on while another holder remains.
        filter->mesh.reset();
        platform::Scene::DestroyImmediate(*filter);
    }
    if (renderer != nullptr) {
        renderer->material.reset();
        platform::Scene::DestroyImmediate(*renderer);
    }
    platform::Scene::DestroyImmediate(go);
}

void HazardAreaContainer::ClearMesh(HazardLayerId layerId) {
    auto infos = ctgryLayerInfos.find(layerId.value());
    if (infos == ctgryLayerInfos.end()) {
        return;
    }
    for (const auto& [category, info] : infos->second) {
        // The loop ends only because ReturnPool takes the object out of this parent. Going from
        // the last child leaves the indices of the others unchanged.
        while (info.go && info.go->transform().childCount() > 0) {
            platform::Transform& last = info.go->transform().GetChild(info.go->transform().childCount() - 1);
            // A pooled mesh keeps no geometry: the layer's next build may be as large as this one.
            last.sceneObject().GetComponent<platform::MeshFilter>()->mesh->Clear();
            ReturnPool(last.sceneObject());
        }
    }
}

void HazardAreaContainer::ClearCategoryInfos(CategoryInfos& ctgryInfos) {
    for (auto it = ctgryInfos.begin(); it != ctgryInfos.end(); ++it) {
        it.value().mate.reset();
        if (it->second.go) {
            platform::Scene::DestroyImmediate(*it->second.go);
        }
    }
}

void HazardAreaContainer::ClearCreateMeshDisp() {
    createMeshDisp.Stop();
    createMeshDisp = platform::RoutineHandle();
}

platform::SceneObject& HazardAreaContainer::CreateMesh(std::vector<platform::Vector3> vertices,
                                                       std::vector<std::int32_t> indeces,
                                                       const std::shared_ptr<platform::Material>& mate,
                                                       platform::SceneObject& parentGo) {
    platform::SceneObject& go = PlacePool(parentGo);
    platform::Mesh& mesh = *go.GetComponent<platform::MeshFilter>()->mesh;
    // The object may come from the pool, so whatever it held goes first; the vertices are then set
    // before the triangles that index them.
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(indeces));
    go.GetComponent<platform::MeshRenderer>()->material = mate;
    // Bounds and normals are derived from the geometry, so both are computed before the readable
    // copy is given up.
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
    // Nothing reads an area mesh back: once drawn, the renderer's copy is the only one.
    mesh.MarkNoLongerReadable();
    return go;
}

// Sized first and written in place: this runs for every vertex of a layer within one frame.
void HazardAreaContainer::AppendPolygon(PendingMesh& mesh, const HazardPolygonModel& poly,
                                        const ICoordinateConverter& converter) {
    const std::size_t firstVertex = mesh.vertices.size();
    // A polygon's indices count from its own first vertex. If the mesh already holds 100 vertices,
    // local 0, 1, 2 become 100, 101, 102.
    const auto base = static_cast<std::int32_t>(firstVertex);
    mesh.vertices.resize(firstVertex + poly.vertices.size());
    // Taken after the resize, which may move the storage.
    platform::Vector3* vertex = mesh.vertices.data() + firstVertex;
    for (const platform::Vector3& lonLat : poly.vertices) {
        // x is the longitude and y the latitude; the converted plane position lands on x and z,
        // with height 0.
        platform::Vector2 pos;
        converter.Convert(lonLat.x, lonLat.y, pos);
        *vertex++ = platform::Vector3(pos.x, 0.0f, pos.y);
    }
    const std::size_t firstIndex = mesh.indeces.size();
    mesh.indeces.resize(firstIndex + poly.indeces.size());
    std::int32_t* index = mesh.indeces.data() + firstIndex;
    for (const int local : poly.indeces) {
        *index++ = base + local;
    }
}

std::size_t HazardAreaContainer::AppendPart(PendingMesh& mesh, const HazardPolygonModel& poly, PolygonPieces* pieces,
                                            const ICoordinateConverter& converter, CategoryRemainder& remainder) {
    const std::size_t indecesBefore = mesh.indeces.size();
    std::size_t added = poly.vertices.size();
    if (pieces != nullptr) {
        added = pieces->AppendNext(mesh, converter);
    } else {
        AppendPolygon(mesh, poly, converter);
    }
    // Pieces repeat the vertices they share, so the sum added can exceed the polygon's own count.
    // The min keeps the unsigned remainder at 0 instead of wrapping round.
    remainder.vertices -= std::min(remainder.vertices, added);
    remainder.indeces -= std::min(remainder.indeces, mesh.indeces.size() - indecesBefore);
    return added;
}

// Adds whole triangles until the next would take this piece past maxVertices_ distinct vertices;
// next_ remembers where the following call resumes. With a limit of 4 and triangles (0,1,2),
// (2,1,3), (3,4,5), the first two use 4 vertices; the third would bring 2 more, so it starts the
// next piece, where vertex 3 is added again.
std::size_t HazardAreaContainer::PolygonPieces::AppendNext(PendingMesh& mesh, const ICoordinateConverter& converter) {
    meshIndexOf_.clear();
    const std::vector<int>& indeces = poly_.indeces;
    for (; !Done(); next_ += 3) {
        const auto fresh = std::count_if(indeces.begin() + static_cast<std::ptrdiff_t>(next_),
                                         indeces.begin() + static_cast<std::ptrdiff_t>(next_ + 3),
                                         [this](int index) { return !meshIndexOf_.contains(index); });
        // An empty piece takes its first triangle whatever the limit, so each call makes progress
        // and the caller's loop ends.
        if (!meshIndexOf_.empty() && meshIndexOf_.size() + static_cast<std::size_t>(fresh) > maxVertices_) {
            break;
        }
        for (std::size_t k = next_; k < next_ + 3; ++k) {
            // The index offered is the place the vertex takes if it is pushed just below. Counting
            // from the mesh's size, not the piece's, allows for polygons already in the mesh.
            const auto [entry, added] =
                meshIndexOf_.try_emplace(indeces[k], static_cast<std::int32_t>(mesh.vertices.size()));
            if (added) {
                const platform::Vector3& lonLat = poly_.vertices[static_cast<std::size_t>(indeces[k])];
                platform::Vector2 pos;
                converter.Convert(lonLat.x, lonLat.y, pos);
                mesh.vertices.emplace_back(pos.x, 0.0f, pos.y);
            }
            mesh.indeces.push_back(entry->second);
        }
    }
    return meshIndexOf_.size();
}

// Counted with the model, on the loading thread: the frame in which a large layer arrives does not walk it.
HazardAreaContainer::CategoryRemainders HazardAreaContainer::CountCategories(const HazardAreaModel& mdl,
                                                                            std::size_t& largestPolygon) {
    CategoryRemainders sizes = mdl.CountCategories(largestPolygon);
    // Larger polygons arrive in pieces, so no single addition is expected to exceed the mesh
    // limit.
    largestPolygon = std::min(largestPolygon, meshMaxVtxCnt);
    return sizes;
}

void HazardAreaContainer::Reserve(PendingMesh& mesh, const CategoryRemainder& left, std::size_t largestPolygon) {
    // A mesh is handed over only after it has passed the limit, so it can hold the limit plus one
    // more polygon. With a limit of 1000, a largest polygon of 200 and 5000 vertices left, this
    // reserves 1200.
    const std::size_t vertices = std::min(left.vertices, meshMaxVtxCnt + largestPolygon);
    mesh.vertices.reserve(vertices);
    // Guards the division below.
    if (left.vertices == 0) {
        mesh.indeces.reserve(left.indeces);
        return;
    }
    // The category's indices per vertex, with room for one polygon's triangles more.
    const std::size_t share = (left.indeces * vertices + left.vertices - 1) / left.vertices;
    // Continuing the example, 15000 indices left give a share of 15000 * 1200 / 5000 = 3600, and
    // 600 more for the polygon make 4200. The min stops the last, smaller mesh from reserving more
    // than is left.
    mesh.indeces.reserve(std::min(left.indeces, share + 3 * largestPolygon));
}

// Returns null once the layer has been removed. The pointer leads into the layer's map, so it must
// not be kept across a pause or a later insertion.
const HazardAreaContainer::CategoryInfo* HazardAreaContainer::GetOrCreateCategoryInfo(const HazardAreaModel& mdl,
                                                                                      HazardCategoryId categoryId) {
    auto infos = ctgryLayerInfos.find(mdl.layerId.value());
    if (infos == ctgryLayerInfos.end()) {
        return nullptr;
    }
    CategoryInfos& categories = infos.value();
    if (const auto found = categories.find(categoryId.value()); found != categories.end()) {
        return &found->second;
    }
    platform::SceneObject& go =
        sceneObject().scene().CreateObject(mdl.layerId.ToString() + "_" + categoryId.ToString(), &areaGrp->transform());
    go.SetLayer(areaGrp->layer());
    // One material per category, shared by all its meshes.
    auto mate = platform::Material::Create(kOverlayShader);
    mate->color = CategoryColor(mdl, categoryId.value());
    return &(categories[categoryId.value()] = CategoryInfo{&go, std::move(mate)});
}

platform::Task<> HazardAreaContainer::CreateMesh(const ICoordinateConverter& converter,
                                                 std::vector<HazardLayerId> layerIds,
                                                 platform::CancellationToken token) {
    for (const HazardLayerId& layerId : layerIds) {
        co_await CreateLayerMesh(converter, layerId, token);
    }
    co_await platform::NextFrame(token);
}

// Nothing found through a reference is kept across a pause: the layer may be removed or another added meanwhile.
// A layer removed during its build ends that layer's build.
platform::Task<> HazardAreaContainer::CreateLayerMesh(const ICoordinateConverter& converter, HazardLayerId layerId,
                                                      platform::CancellationToken token) {
    // The shared pointer keeps the model and its polygons alive through the pauses, even if the
    // layer is removed.
    const std::shared_ptr<HazardAreaModel> mdl = layerMdls.at(layerId.value());
    ClearMesh(layerId);
    // At zoom levels where the layer's tiles show, no polygons are built. The old meshes are
    // cleared before this test, so they do not stay on top of the tiles.
    if (mdl->tileLyr != nullptr && mdl->tileLyr->isVisibleZoomRange(static_cast<float>(converter.zoom()))) {
        co_return;
    }
    int meshCount = 0;
    tsl::ordered_map<int, PendingMesh> pending;
    std::size_t largestPolygon = 0;
    CategoryRemainders left = CountCategories(*mdl, largestPolygon);
    std::size_t converted = 0;
    // Hands one pending mesh over and leaves it empty for the category's next polygons; the
    // assignment is needed because moved-from vectors have no guaranteed content. The conversion
    // count restarts since a pause follows each call.
    auto emit = [&](PendingMesh& mesh, const CategoryInfo& info) {
        platform::SceneObject& go = CreateMesh(std::move(mesh.vertices), std::move(mesh.indeces), info.mate, *info.go);
        go.name = "mesh_" + std::to_string(++meshCount);
        mesh = PendingMesh();
        converted = 0;
    };
    for (const auto& poly : mdl->polys) {
        if (poly == nullptr) {
            continue;
        }
        // A polygon too large for one mesh goes in pieces, each as if it were a polygon of its own.
        std::optional<PolygonPieces> pieces;
        if (poly->vertices.size() > meshMaxVtxCnt) {
            pieces.emplace(*poly, meshMaxVtxCnt);
        }
        // An ordinary polygon has no pieces and passes through once; a large one comes round until
        // its pieces are done, with the category looked up again each time because the last round
        // may have paused.
        do {
            const CategoryInfo* found = GetOrCreateCategoryInfo(*mdl, poly->categoryId);
            if (found == nullptr || !found->go) {
                co_return;
            }
            const CategoryInfo info = *found;
            PendingMesh& mesh = pending[poly->categoryId.value()];
            // Tested before adding, so a polygon that crosses the limit stays whole and the mesh
            // goes out when the category's next polygon arrives.
            if (mesh.vertices.size() > meshMaxVtxCnt) {
                emit(mesh, info);
                co_await platform::Delay(createMeshDelaySec, token);
            }
            CategoryRemainder& remainder = left[poly->categoryId.value()];
            // True for a category's first mesh and after each handover, when the remainder has
            // shrunk by what was already added.
            if (mesh.vertices.empty()) {
                Reserve(mesh, remainder, largestPolygon);
            }
            const std::size_t added = AppendPart(mesh, *poly, pieces ? &*pieces : nullptr, converter, remainder);
            // Many categories, none of them full yet, would otherwise convert the whole layer within one frame.
            if ((converted += added) >= sliceMaxVtxCnt) {
                converted = 0;
                co_await platform::NextFrame(token);
            }
        } while (pieces && !pieces->Done());
    }
    // Hands over what each category still holds, since the loop above emits a mesh only when
    // another polygon follows.
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        auto infos = ctgryLayerInfos.find(layerId.value());
        if (infos == ctgryLayerInfos.end()) {
            co_return;
        }
        const auto info = infos->second.find(it->first);
        // A missing category costs only its own mesh, whereas a missing layer above ends the
        // build.
        if (it->second.vertices.empty() || info == infos->second.end() || !info->second.go) {
            continue;
        }
        const CategoryInfo current = info->second;
        // value() gives the changeable mesh; through the iterator's -> a tsl::ordered_map entry is
        // const.
        emit(it.value(), current);
        co_await platform::Delay(createMeshDelaySec, token);
    }
}

}  // namespace QUVO_Base
