#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// A drawing program known by name. The renderer implements each kind; the engine only describes them.
class Shader {
  public:
    enum class Kind {
        // The material colour, opaque.
        UnlitColor,
        // The main texture times the material colour, opaque.
        UnlitTexture,
        // The main texture times the material colour, alpha-blended (water surfaces).
        UnlitTransparent,
        // The material colour with its alpha over whatever lies beneath, each pixel blended once however many
        // triangles of the same draw cover it (hazard areas).
        StencilOverlay,
        // The material colour times the vertex colour, alpha-blended, seen from both sides (the flood water surface).
        Water,
        // The main texture times the vertex colour times the material colour, alpha-blended (lines, sprites).
        SpritesDefault,
    };

    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    // Null for an unknown name.
    static const Shader* Find(std::string_view name);
    static std::span<const Shader> All();

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    int renderQueue() const { return renderQueue_; }
    bool isBlended() const { return renderQueue_ >= kTransparentQueue; }

    Shader(std::string name, Kind kind, int renderQueue)
        : name_(std::move(name)), kind_(kind), renderQueue_(renderQueue) {}

  private:
    std::string name_;
    Kind kind_;
    int renderQueue_;
};

}  // namespace platform
