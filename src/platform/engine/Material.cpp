/*
 * Creates a shared material from a shader name; it keeps only a pointer to the found shader, which
 * must therefore outlive it.
 */
#include "platform/engine/Material.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace platform {

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    const Shader* shader = Shader::Find(shaderName);
    if (shader == nullptr) {
        throw ArgumentException("Shader not found: " + std::string(shaderName));
    }
    return std::make_shared<Material>(*shader);
}

}  // namespace platform
