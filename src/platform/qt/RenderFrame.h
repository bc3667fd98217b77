#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Texture2D.h"

namespace platform {

// What one frame draws, collected from the scene: plain data the GL renderer turns into draw calls.
// The spans point into the scene's own meshes, lines and textures, which outlive the Render call.
// Matrices are in OpenGL's clip convention: clip = projection * view * model.
class RenderFrame {
  public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    // A mesh or texture is uploaded once per (id, version): the scene bumps the version when its data change.
    // Ids are shared by meshes, lines and textures: one id names one object for the renderer's whole life.
    struct Mesh {
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        std::span<const Vector3> positions;
        std::span<const Color> colors;  // empty: white
        std::span<const Vector2> uvs;   // empty: (0, 0)
        std::span<const std::int32_t> indices;
        // The scene's copy is gone, so the spans are empty: the renderer draws what it holds and never uploads
        // this mesh again.
        bool released = false;
        std::size_t releasedIndexCount = 0;

        std::size_t IndexCount() const { return released ? releasedIndexCount : indices.size(); }
    };
    struct Texture {
        std::uint64_t id = 0;  // 0: no texture
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::span<const std::uint8_t> rgba;
        bool topRowFirst = true;
        bool pointFilter = false;
        bool mipmaps = false;
        TextureWrapMode wrap = TextureWrapMode::Clamp;
    };
    // Width in world units, facing the camera.
    struct Line {
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        std::span<const Vector3> points;
        float startWidth = 1;
        float endWidth = 1;
        glm::vec4 startColor{1};
        glm::vec4 endColor{1};
        // Joins the last point back to the first.
        bool loop = false;
    };
    // A UI rectangle: corners lower left, upper left, upper right, lower right; the part of the texture over them.
    // Its vertices are streamed every frame, so it may change freely.
    struct Quad {
        std::array<Vector3, 4> corners{};
        Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
        Color color = Color::white();
    };
    struct Material {
        std::string shader;  // looked up by name; an unknown name draws with the unlit colour shader
        glm::vec4 color{1};
        Texture texture;
        glm::vec2 textureScale{1};
        glm::vec2 textureOffset{0};
        int renderQueue = -1;  // -1: the shader's own queue (2000 opaque, 3000 transparent)
    };
    enum class ItemKind { Mesh, Line, Quad };
    struct Item {
        ItemKind kind = ItemKind::Mesh;
        Mesh mesh;
        Line line;
        Quad quad;
        Material material;
        glm::mat4 model{1};  // lines in world space carry the identity
        int layer = 0;
        int sortingOrder = 0;  // within a queue, higher draws later (on top)
    };
    struct Camera {
        glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y (from the bottom left), width, height
        float depth = 0;
        ClearFlags clear = ClearFlags::SolidColor;
        glm::vec4 clearColor{0, 0, 0, 1};
        glm::mat4 view{1};
        glm::mat4 projection{1};
        std::uint32_t cullingMask = 0xFFFFFFFFu;
        // The canvases this camera draws, after its items and in this order, depth-tested against them.
        std::vector<Item> ui;
    };

    // The whole target is cleared with this before the cameras draw, so an empty scene shows a plain background.
    glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};
    std::vector<Camera> cameras;
    std::vector<Item> items;
    // Drawn last over the whole target in this order, without depth; positions are pixels from the lower left.
    std::vector<Item> overlay;
    // The live meshes whose data only the renderer holds: kept however long they are not drawn.
    std::vector<std::uint64_t> releasedMeshes;
    // Meshes of earlier frames, not in this one, that are gone or have changed since they were last in a frame:
    // nothing the renderer holds for them can be drawn again.
    std::vector<std::uint64_t> discardedMeshes;
};

}  // namespace platform
