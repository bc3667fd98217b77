/*
 * Finds the outer edges of each mesh and feeds them as a closed loop to a line renderer on the
 * same object. Awake fills outlines_ with one entry per usable mesh filter, adding the line
 * renderer where it is missing, and then draws. UpdateOutlies can be called again to apply a new
 * width, material or moved vertices; it reuses the edges found in Awake.
 */
#include "pelmolib/OutlineCreator.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace PelmoLib::Views {

std::map<int, int> OutlineCreator::GetEdges(const platform::Mesh& mesh) {
    // Keyed by "smaller:larger": an edge seen twice is shared by two triangles, so it is inside.
    std::unordered_map<std::string, std::pair<int, int>> edges;
    // The hash map has no defined order, so the first-seen order is kept here to make the result
    // of the loop over it repeatable.
    std::vector<std::string> order;
    const auto& triangles = mesh.triangles();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int corners[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        for (int e = 0; e < 3; ++e) {
            const int from = corners[e];
            const int to = corners[(e + 1) % 3];
            const std::string key = std::to_string(std::min(from, to)) + ":" + std::to_string(std::max(from, to));
            // Triangles 0,1,2 and 0,2,3 both give the key "0:2", first as 2 to 0 and then as 0 to
            // 2, so the second visit removes it. What stays is 0 to 1, 1 to 2, 2 to 3 and 3 to 0.
            if (edges.erase(key) == 0) {
                edges.emplace(key, std::make_pair(from, to));
                order.push_back(key);
            }
        }
    }
    std::map<int, int> boundary;
    for (const auto& key : order) {
        const auto edge = edges.find(key);
        if (edge != edges.end()) {
            boundary.emplace(edge->second.first, edge->second.second);
        }
    }
    return boundary;
}

void OutlineCreator::Awake() {
    if (!targetObject) {
        return;
    }
    for (auto* filter : targetObject->GetComponentsInChildren<platform::MeshFilter>(true)) {
        auto* renderer = filter->sceneObject().GetComponent<platform::MeshRenderer>();
        if (renderer == nullptr || !filter->mesh) {
            continue;
        }
        auto* line = filter->sceneObject().GetComponent<platform::LineRenderer>();
        if (line == nullptr) {
            line = &filter->sceneObject().AddComponent<platform::LineRenderer>();
        }
        line->loop = true;
        // The points are mesh vertices, which lie in the object's own space.
        line->useWorldSpace = false;
        renderer->SetEnabled(isRenderMesh);
        outlines_[&filter->sceneObject()] = OutlineInfo{renderer, filter, line, GetEdges(*filter->mesh)};
    }
    UpdateOutlies();
}

// Walks each boundary from vertex 0 until it comes back; a boundary that breaks off leaves no outline.
void OutlineCreator::UpdateOutlies() {
    if (!targetObject || !targetObject->activeInHierarchy()) {
        return;
    }
    for (auto& [object, outline] : outlines_) {
        if (!outline.lineRenderer || !outline.meshFilter || !outline.meshFilter->mesh) {
            continue;
        }
        auto& line = *outline.lineRenderer;
        line.positions.clear();
        line.material = material;
        line.SetWidth(lineWidth);
        const auto& vertices = outline.meshFilter->mesh->vertices();
        int current = 0;
        std::vector<platform::Vector3> walk;
        while (true) {
            // More points than vertices means the walk is caught in a ring that does not lead back
            // to vertex 0; without this limit it would not end.
            if (current < 0 || current >= static_cast<int>(vertices.size()) || walk.size() > vertices.size()) {
                walk.clear();
                break;
            }
            walk.push_back(vertices[static_cast<std::size_t>(current)]);
            const auto next = outline.edgeVtxIdxs.find(current);
            if (next == outline.edgeVtxIdxs.end()) {
                walk.clear();
                break;
            }
            current = next->second;
            // Vertex 0 is not added again, since the loop flag set in Awake closes the line.
            if (current == 0) {
                break;
            }
        }
        line.positions = std::move(walk);
    }
}

}  // namespace PelmoLib::Views
