/*
 * Builds the figures from two primitives, quads and triangle fans. Each factory fills a local
 * MeshParts, whose calls append corners and the indices that refer to them, and Build then moves
 * both lists into a new mesh and computes its bounds. No corner is shared between parts, and
 * triangle winding is not kept uniform, so the figures need a material that draws both sides.
 */
#include "app/FloodDepthMeshes.h"

#include <cmath>
#include <vector>

namespace QUVO_Base {
namespace {

using platform::Vector3;

class MeshParts {
  public:
    // Corners in order around the outline.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        // Taken before the corners go in, so parts can be appended one after another: a second
        // quad starts at 4 and gives the triangles 4, 5, 6 and 4, 6, 7.
        const auto first = static_cast<std::int32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    void Disc(float x, float y, float radius, int sides) {
        const auto centre = static_cast<std::int32_t>(vertices.size());
        vertices.emplace_back(x, y, 0.0f);
        for (int i = 0; i < sides; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            vertices.emplace_back(x + radius * std::cos(angle), y + radius * std::sin(angle), 0.0f);
            // The modulo closes the fan: with 16 sides and the centre at 0, the last triangle is
            // 0, 16, 1.
            triangles.insert(triangles.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % sides});
        }
    }
    // The mirror image of a left-side quad on the right.
    void MirroredQuads(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Quad(a, b, c, d);
        // Negating x alone reverses the winding of the mirrored quad.
        Quad({-a.x, a.y, a.z}, {-b.x, b.y, b.z}, {-c.x, c.y, c.z}, {-d.x, d.y, d.z});
    }
    std::shared_ptr<platform::Mesh> Build() {
        auto mesh = std::make_shared<platform::Mesh>();
        // Moves the lists out, so a MeshParts serves for one mesh.
        mesh->SetVertices(std::move(vertices));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }

    std::vector<Vector3> vertices;
    std::vector<std::int32_t> triangles;
};

}  // namespace

// Proportions of an adult: the head an eighth of the height, shoulders a quarter of it wide, legs about half.
std::shared_ptr<platform::Mesh> FloodDepthMeshes::HumanSilhouette() {
    MeshParts parts;
    // The head's top is 0.4375 + 0.0625 = 0.5 and the legs end at -0.5, which makes the figure one
    // unit tall.
    parts.Disc(0.0f, 0.4375f, 0.0625f, 16);
    parts.Quad({-0.025f, 0.385f, 0}, {0.025f, 0.385f, 0}, {0.025f, 0.35f, 0}, {-0.025f, 0.35f, 0});
    parts.Quad({-0.125f, 0.355f, 0}, {0.125f, 0.355f, 0}, {0.095f, 0.0f, 0}, {-0.095f, 0.0f, 0});
    parts.MirroredQuads({-0.165f, 0.345f, 0}, {-0.125f, 0.355f, 0}, {-0.135f, 0.0f, 0}, {-0.175f, -0.005f, 0});
    parts.MirroredQuads({-0.095f, 0.01f, 0}, {-0.005f, 0.01f, 0}, {-0.025f, -0.5f, 0}, {-0.085f, -0.5f, 0});
    return parts.Build();
}

std::shared_ptr<platform::Mesh> FloodDepthMeshes::GroundSquare(float side) {
    const float h = side * 0.5f;
    MeshParts parts;
    parts.Quad({-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h});
    auto mesh = parts.Build();
    // One entry per corner, in the order the quad above lists them.
    mesh->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    return mesh;
}

std::shared_ptr<platform::Mesh> FloodDepthMeshes::Box(float half) {
    const float h = half;
    MeshParts parts;
    parts.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});
    parts.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
    parts.Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
    parts.Quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});
    parts.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
    parts.Quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});
    return parts.Build();
}

}  // namespace QUVO_Base
