#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Texture2D.h"

namespace platform {

// A shader with its settings. Shared between renderers through std::shared_ptr.
class Material {
  public:
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    // Texture coordinates are multiplied by the scale, then moved by the offset: a scale of 3 repeats it 3 times.
    Vector2 mainTextureScale = Vector2::one();
    Vector2 mainTextureOffset = Vector2::zero();

    explicit Material(const Shader& shader) : shader_(&shader) {}
    // Throws ArgumentException for an unknown shader name.
    static std::shared_ptr<Material> Create(std::string_view shaderName);

    const Shader& shader() const { return *shader_; }
    // The shader's queue unless one was set; lower queues draw first.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    // A negative queue returns to the shader's.
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

  private:
    const Shader* shader_;
    int renderQueue_ = -1;
};

}  // namespace platform
