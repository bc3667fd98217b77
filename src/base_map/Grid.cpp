/*
 * Draws a square grid as one line object per line plus a two-triangle plane in the object's own
 * mesh. Start takes hold of the mesh and renderer and builds once; Update then compares the
 * settings with the copies kept from the last build and rebuilds everything on a difference.
 * Settings are clamped before each build, so the copies hold the values really used and the next
 * frame finds nothing changed.
 */
#include "base_map/Grid.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

using platform::Quaternion;
using platform::Vector3;

namespace {

// A NaN setting equals the NaN it was built with, so it does not rebuild the grid every frame.
bool Differs(float value, float built) { return value != built && !(std::isnan(value) && std::isnan(built)); }

}  // namespace

void Grid::Start() {
    auto* filter = sceneObject().GetComponent<platform::MeshFilter>();
    planeMeshRenderer = sceneObject().GetComponent<platform::MeshRenderer>();
    if (filter == nullptr || !planeMeshRenderer) {
        throw platform::NullReferenceException("Grid: its object has no mesh filter and mesh renderer");
    }
    // A filter without a mesh gets a new one; planeMesh shares it, so later rebuilds change what
    // the filter shows without assigning it again.
    if (!filter->mesh) {
        filter->mesh = std::make_shared<platform::Mesh>();
    }
    planeMesh = filter->mesh;
    lineRenderers_.clear();
    ClampSettings();
    ReGrid();
}

void Grid::Update() {
    if (!SettingsChanged()) {
        return;
    }
    ClampSettings();
    ReGrid();
}

// A side that is negative or not finite, or no cell at all, would put NaN into the lines.
void Grid::ClampSettings() {
    // The negated comparison also catches NaN, for which every ordering test is false. Zero passes
    // and gives a grid without extent.
    if (!(gridSize >= 0) || std::isinf(gridSize)) {
        gridSize = 0.000001f;
    }
    if (size < 1) {
        size = 1;
    }
}

bool Grid::SettingsChanged() const {
    // gridSize needs no NaN handling here because clamping replaces a NaN before it is recorded;
    // the width and the line height are not clamped, so they go through Differs.
    return Differs(lineWidth, prelineWidth) || gridSize != preGridSize || size != preSize || face != preFace ||
           Differs(offsetLineHeight, preOffsetLineHeight);
}

Vector3 Grid::Normal(Face face) {
    switch (face) {
        case Face::yz:
            return {1, 0, 0};
        case Face::zx:
            return {0, 1, 0};
        case Face::xy:
            break;
    }
    return {0, 0, 1};
}

void Grid::ReGrid() {
    ClearGrid();
    const Quaternion rotation = Quaternion::LookRotation(Normal(face), Vector3::up());
    const float half = gridSize * 0.5f;
    // The inclusive bound draws both outer edges: gridSize 1 and size 8 give g = 0.5, 0.375 and so
    // on down to -0.5, nine lines in each direction.
    for (int i = 0; i <= size; ++i) {
        const float g = half - (gridSize / static_cast<float>(size)) * static_cast<float>(i);
        CreateLine({half, g, offsetLineHeight}, {-half, g, offsetLineHeight}, rotation);
        CreateLine({g, half, offsetLineHeight}, {g, -half, offsetLineHeight}, rotation);
    }
    BuildPlane(half, rotation);
    // Recorded only after the build, so one that throws midway is not remembered as done.
    prelineWidth = lineWidth;
    preGridSize = gridSize;
    preSize = size;
    preOffsetLineHeight = offsetLineHeight;
    preFace = face;
}

void Grid::ClearGrid() {
    for (const auto& line : lineRenderers_) {
        // Each line has an object of its own, so the whole object goes, not just the renderer; a
        // reference that yields nothing is skipped.
        if (auto* renderer = line.Get()) {
            platform::Scene::Destroy(renderer->sceneObject());
        }
    }
    lineRenderers_.clear();
}

void Grid::BuildPlane(float half, const Quaternion& rotation) {
    planeMesh->Clear();
    planeMesh->SetVertices({rotation * Vector3(-half, half, 0), rotation * Vector3(half, half, 0),
                            rotation * Vector3(half, -half, 0), rotation * Vector3(-half, -half, 0)});
    // Both triangles start at corner 0, share the diagonal to corner 2 and wind the same way, so
    // the plane faces one side throughout.
    planeMesh->SetTriangles({0, 2, 1, 0, 3, 2});
    planeMesh->RecalculateBounds();
    planeMeshRenderer->material = planeMaterial;
}

void Grid::CreateLine(Vector3 start, Vector3 end, const Quaternion& rotation) {
    // The number comes from the list's length, so names start again at line_1 once ClearGrid has
    // emptied it.
    auto& object = sceneObject().scene().CreateObject("line_" + std::to_string(lineRenderers_.size() + 1));
    object.SetLayer(sceneObject().layer());
    object.transform().SetParent(&transform(), false);
    auto& line = object.AddComponent<platform::LineRenderer>();
    line.useWorldSpace = false;
    line.material = gridMaterial;
    line.SetWidth(lineWidth);
    line.positions = {rotation * start, rotation * end};
    lineRenderers_.emplace_back(&line);
}

}  // namespace QUVO_Base
