#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

namespace platform {

// What one frame draws, collected from the scene: plain data the GL renderer turns into draw calls.
// The spans point into the scene's own meshes, lines and textures, which outlive the Render call.
// Matrices are in OpenGL's clip convention: clip = projection * view * model.
class RenderFrame {
  public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    // A mesh or texture is uploaded once per (id, version): the scene bumps the version when its data change.
    struct Mesh {
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        std::span<const glm::vec3> positions;
        std::span<const glm::vec4> colors;  // empty: white
        std::span<const glm::vec2> uvs;     // empty: (0, 0)
        std::span<const std::uint32_t> indices;
    };
    struct Texture {
        std::uint64_t id = 0;  // 0: no texture
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::span<const std::uint8_t> rgba;
        bool topRowFirst = true;
        bool pointFilter = false;
        bool repeat = false;
    };
    // Width in world units, facing the camera.
    struct Line {
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        std::span<const glm::vec3> points;
        float startWidth = 1;
        float endWidth = 1;
        glm::vec4 startColor{1};
        glm::vec4 endColor{1};
    };
    struct Material {
        std::string shader;  // looked up by name; an unknown name draws with the unlit colour shader
        glm::vec4 color{1};
        Texture texture;
        glm::vec2 textureScale{1};
        glm::vec2 textureOffset{0};
        int renderQueue = -1;  // -1: the shader's own queue (2000 opaque, 3000 transparent)
    };
    enum class ItemKind { Mesh, Line };
    struct Item {
        ItemKind kind = ItemKind::Mesh;
        Mesh mesh;
        Line line;
        Material material;
        glm::mat4 model{1};  // lines in world space carry the identity
        int layer = 0;
    };
    struct Camera {
        glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y (from the bottom left), width, height
        float depth = 0;
        ClearFlags clear = ClearFlags::SolidColor;
        glm::vec4 clearColor{0, 0, 0, 1};
        glm::mat4 view{1};
        glm::mat4 projection{1};
        std::uint32_t cullingMask = 0xFFFFFFFFu;
    };

    // The whole target is cleared with this before the cameras draw, so an empty scene shows a plain background.
    glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};
    std::vector<Camera> cameras;
    std::vector<Item> items;
};

}  // namespace platform
