/*
 * Holds the fixed table of shaders and looks them up by exact, case-sensitive name. Two names,
 * Sprites/Default and UI/Default, share one kind, so they draw alike but remain distinct entries.
 */
#include "platform/engine/Shader.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Built on the first call and kept until the program ends, so the pointers from Find and the span
// from All stay valid without ownership.
const std::array<Shader, 7>& Registry() {
    static const std::array<Shader, 7> shaders = {
        Shader("Unlit/Color", Shader::Kind::UnlitColor, Shader::kGeometryQueue),
        Shader("Unlit/Texture", Shader::Kind::UnlitTexture, Shader::kGeometryQueue),
        Shader("Unlit/Transparent", Shader::Kind::UnlitTransparent, Shader::kTransparentQueue),
        Shader("_QUVO_Base/StencilOverlayShader", Shader::Kind::StencilOverlay, Shader::kTransparentQueue),
        Shader("_QUVO_Base/WaterShader", Shader::Kind::Water, Shader::kTransparentQueue),
        Shader("Sprites/Default", Shader::Kind::SpritesDefault, Shader::kTransparentQueue),
        Shader("UI/Default", Shader::Kind::SpritesDefault, Shader::kTransparentQueue),
    };
    return shaders;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    const auto& shaders = Registry();
    const auto it = std::find_if(shaders.begin(), shaders.end(), [name](const Shader& s) { return s.name() == name; });
    return it == shaders.end() ? nullptr : &*it;
}

std::span<const Shader> Shader::All() { return Registry(); }

}  // namespace platform
