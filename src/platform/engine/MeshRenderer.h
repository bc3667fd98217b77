#pragma once

#include "platform/engine/Renderer.h"

namespace platform {

// Draws the mesh of the MeshFilter on the same object, placed by the object's Transform.
class MeshRenderer : public Renderer {};

}  // namespace platform
