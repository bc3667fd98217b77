/*
 * Sets up a camera and a textured quad that meet only each other, far below the origin, and ties
 * them together through an ARCameraController on the quad. The camera belongs to the window while
 * the quad stands apart, so their positions must be kept in step by hand.
 */
#include "app/CameraPictureBuilder.h"

#include <memory>

#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

namespace {

// Away from everything else, so nothing of the other views can stray in front of the camera.
constexpr platform::Vector3 kRigPosition{0.0f, -1000.0f, 0.0f};

// A 1 by 1 quad centred on its origin, with texture corners matching its own, so (0, 0) is at the
// lower left.
std::shared_ptr<platform::Mesh> UnitQuad() {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "CameraPicture";
    mesh->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
    mesh->SetUV({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    // Both triangles run the same way round, so they face the same side.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

}  // namespace

ARCameraController& CameraPictureBuilder::Build(platform::Scene& scene, platform::Transform& windowRoot, float depth,
                                                const platform::CameraPlatform& camera) {
    auto& view = scene.CreateObject("CameraPictureCamera", &windowRoot).AddComponent<platform::Camera>();
    view.transform().SetPosition(kRigPosition);
    view.orthographic = true;
    view.orthographicSize = 5.0f;
    view.nearClipPlane = 0.3f;
    view.farClipPlane = 10.0f;
    view.depth = depth;
    // The mask has one bit for each layer; this must be the layer the quad gets below, or the
    // picture stays empty.
    view.cullingMask = 1u << kCameraPictureLayer;
    view.clearFlags = platform::Camera::ClearFlags::Depth;

    // Outside the window, so that hiding the window pauses the feed but never cuts its routines short.
    auto& quad = scene.CreateObject("CameraPicture");
    quad.SetLayer(kCameraPictureLayer);
    // One unit ahead of the camera, which lies between its clip planes at 0.3 and 10.
    quad.transform().SetLocalPosition(kRigPosition + platform::Vector3(0.0f, 0.0f, 1.0f));
    quad.AddComponent<platform::MeshFilter>().mesh = UnitQuad();
    auto& renderer = quad.AddComponent<platform::MeshRenderer>();
    renderer.material = platform::Material::Create("Unlit/Texture");
    auto& controller = quad.AddComponent<ARCameraController>();
    controller.targetCamera = &view;
    controller.cameraPlatform = camera;
    return controller;
}

}  // namespace QUVO_Base
