/*
 * Writes the assigned mesh's name, counts and bounds into a scene dump, even after its data was
 * released; without a mesh, writes nothing.
 */
#include "platform/engine/MeshFilter.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonValues.h"

namespace platform {

void MeshFilter::Dump(nlohmann::json& out) const {
    if (mesh) {
        out["mesh"] = mesh->name;
        out["vertexCount"] = mesh->vertexCount();
        out["triangleCount"] = mesh->indexCount() / 3;
        out["boundsCenter"] = ToJson(mesh->bounds().center);
        out["boundsSize"] = ToJson(mesh->bounds().size());
    }
}

}  // namespace platform
