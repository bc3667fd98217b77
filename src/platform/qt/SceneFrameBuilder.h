#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/ui/UiRenderList.h"
#include "platform/qt/RenderFrame.h"
#include "platform/qt/RenderObjectIds.h"
#include "platform/qt/TextTextureCache.h"
#include "platform/services/ITextRasterizer.h"

namespace platform {

class Camera;
class LineRenderer;
class Material;
class Mesh;
class MeshRenderer;
class Scene;
class Texture2D;

// Collects what the scene shows into a RenderFrame, once per frame: the enabled cameras in depth order, the
// active mesh and line renderers with their world matrices and materials, and the canvases with their graphics
// in hierarchy order (a camera's canvases in its pass, overlays over everything). Meshes, lines and textures are
// referenced, not copied, and keep one id each, so the renderer uploads them again only when their versions move;
// texts are rasterised through the text rasteriser and kept until they change. Main thread only.
class SceneFrameBuilder {
  public:
    explicit SceneFrameBuilder(ITextRasterizer& rasterizer) : texts_(rasterizer) {}

    // Valid until the scene changes or Build is called again.
    const RenderFrame& Build(const Scene& scene);

    const TextTextureCache& texts() const { return texts_; }

    // After the frame is drawn: the meshes of the frame marked as no longer readable whose data `holds` says the
    // renderer has (id, version) let their copies go.
    void ReleaseUploaded(const std::function<bool(std::uint64_t id, std::uint64_t version)>& holds);

  private:
    void AddCameras(const Scene& scene);
    void AddRenderers(const Scene& scene);
    void AddMesh(const MeshRenderer& renderer);
    void AddLine(const LineRenderer& renderer);
    void AddCanvases(const Scene& scene);
    // A text whose box is empty draws nothing.
    void AddGraphic(const UiRenderList::Item& graphic, bool overlay, std::vector<RenderFrame::Item>& into);
    RenderFrame::Material MaterialOf(const Material& material);
    RenderFrame::Texture TextureOf(const std::shared_ptr<Texture2D>& texture);

    // Lists the released meshes still alive and released in frame_.releasedMeshes, forgetting the others.
    void ListReleased();
    // Lists in frame_.discardedMeshes the meshes sent before, not in this frame, that are gone or changed since,
    // and stops following them.
    void ListDiscarded();

    struct MeshRef {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t id = 0;
    };

    RenderObjectIds ids_;
    // This frame's meshes waiting to be released, and the meshes released so far.
    std::vector<MeshRef> awaitingRelease_;
    std::vector<MeshRef> released_;
    struct SentMesh {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        std::uint64_t build = 0;
    };
    // By id: every mesh sent in a frame and not discarded since, as it was when last sent.
    std::unordered_map<std::uint64_t, SentMesh> sent_;
    std::uint64_t builds_ = 0;
    TextTextureCache texts_;
    RenderFrame frame_;
    // The engine's camera of each of frame_.cameras.
    std::vector<const Camera*> cameras_;
};

}  // namespace platform
