/*
 * Translates a scene into the plain frame the renderer draws: cameras first, then mesh and line
 * items, then canvas graphics, which go to their camera's list or to the overlay. Ids and versions
 * on each item let the renderer recognise data it already holds. Between builds the class
 * remembers which meshes it has sent and which have given up their own data, and from that lists
 * what the renderer must keep and what it can drop. ReleaseUploaded belongs between two builds,
 * once the renderer can say what it holds.
 */
#include "platform/qt/SceneFrameBuilder.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Camera.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/qt/GlShaderLibrary.h"

namespace platform {

namespace {

glm::vec4 ToGlm(const Color& c) { return {c.r, c.g, c.b, c.a}; }

RenderFrame::ClearFlags ClearOf(Camera::ClearFlags flags) {
    switch (flags) {
        case Camera::ClearFlags::Depth:
            return RenderFrame::ClearFlags::Depth;
        case Camera::ClearFlags::Nothing:
            return RenderFrame::ClearFlags::Nothing;
        // A skybox camera clears to its background colour, like a solid colour one.
        case Camera::ClearFlags::Skybox:
        case Camera::ClearFlags::SolidColor:
            break;
    }
    return RenderFrame::ClearFlags::SolidColor;
}

// Lines carry no version of their own: a hash of what shapes the strip stands in for one.
class ContentHash {
  public:
    template <class T>
    void Add(const T* data, std::size_t count) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        // FNV-1a over the raw bytes, so the order of values counts: swapping two points gives
        // another hash. T must have no padding, whose stray bytes would make equal values hash
        // differently.
        for (std::size_t i = 0; i < count * sizeof(T); ++i) {
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, 1);
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Material and transform are left out because they travel in the item itself; changing a line's
// texture or moving it therefore does not make its strip count as new. An edited point, width,
// colour or loop flag does.
std::uint64_t VersionOf(const LineRenderer& line) {
    ContentHash hash;
    hash.Add(line.positions.data(), line.positions.size());
    hash.Add(line.startWidth);
    hash.Add(line.endWidth);
    hash.Add(line.startColor);
    hash.Add(line.endColor);
    hash.Add(line.loop);
    return hash.Value();
}

// The graphic's tint with its canvas groups' alpha: a text's own colour is in its raster already.
Color TextModulation(const Text& text) {
    const Color tint = text.tint();
    // Only alpha is scaled: a tint alpha of 0.8 under groups that come to 0.5 gives 0.4.
    return {tint.r, tint.g, tint.b, tint.a * CanvasGroup::AlphaFor(text.sceneObject())};
}

}  // namespace

// The returned frame is a member that the next call overwrites, so it is good only until then. The
// order matters: AddCanvases looks up the cameras that AddCameras recorded, and ListDiscarded
// relies on the build stamps that AddMesh sets.
const RenderFrame& SceneFrameBuilder::Build(const Scene& scene) {
    frame_.cameras.clear();
    frame_.items.clear();
    frame_.overlay.clear();
    cameras_.clear();
    awaitingRelease_.clear();
    // Advanced before any mesh is added, so a stamp equal to builds_ means "drawn in this frame".
    ++builds_;
    AddCameras(scene);
    AddRenderers(scene);
    AddCanvases(scene);
    ListReleased();
    ListDiscarded();
    ids_.Prune();
    texts_.EndFrame();
    return frame_;
}

void SceneFrameBuilder::AddCameras(const Scene& scene) {
    for (const Camera* camera : Camera::AllCameras(scene)) {
        RenderFrame::Camera& out = frame_.cameras.emplace_back();
        out.viewport = {camera->rect.x, camera->rect.y, camera->rect.width, camera->rect.height};
        out.depth = camera->depth;
        out.clear = ClearOf(camera->clearFlags);
        // The window has nothing behind it to show through.
        out.clearColor = glm::vec4(glm::vec3(ToGlm(camera->backgroundColor)), 1.0f);
        out.view = camera->worldToCameraMatrix().ToGlm();
        out.projection = camera->projectionMatrix().ToGlm();
        out.cullingMask = camera->cullingMask;
        // Kept in step with frame_.cameras: the same index names the same camera in both, which
        // AddCanvases uses.
        cameras_.push_back(camera);
    }
}

void SceneFrameBuilder::AddRenderers(const Scene& scene) {
    for (const Renderer* renderer : scene.FindObjectsOfType<Renderer>()) {
        if (!renderer->isActiveAndEnabled()) {
            continue;
        }
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer)) {
            AddMesh(*mesh);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            AddLine(*line);
        }
    }
}

void SceneFrameBuilder::AddMesh(const MeshRenderer& renderer) {
    const auto* filter = renderer.sceneObject().GetComponent<MeshFilter>();
    // All three are needed; a mesh renderer lacking one adds no item, unlike a line, which draws
    // without a material.
    if (filter == nullptr || !filter->mesh || !renderer.material) {
        return;
    }
    const Mesh& mesh = *filter->mesh;
    RenderFrame::Item& item = frame_.items.emplace_back();
    item.kind = RenderFrame::ItemKind::Mesh;
    const std::uint64_t id = ids_.Of(filter->mesh);
    // Filled by position, so the order must match the fields of RenderFrame::Mesh. An unreadable
    // mesh is marked released, and its index count then comes from the last value instead of the
    // empty span.
    item.mesh = {id,        mesh.version(),    mesh.vertices(),    mesh.colors(),
                 mesh.uv(), mesh.triangles(), !mesh.isReadable(), mesh.indexCount()};
    if (mesh.awaitsRelease()) {
        awaitingRelease_.push_back({filter->mesh, id});
    }
    // Keyed by id, so a mesh shared by several renderers has one entry. It records the version
    // last sent, for ListDiscarded to compare with.
    sent_[id] = {filter->mesh, mesh.version(), builds_};
    item.material = MaterialOf(*renderer.material);
    item.model = renderer.transform().localToWorldMatrix().ToGlm();
    item.layer = renderer.sceneObject().layer();
    item.sortingOrder = renderer.sortingOrder;
}

// Lets meshes drop their own data once holds confirms that the renderer has the current version. A
// mesh edited since the build is asked about under its new version, so an upload of the old one
// does not release it.
void SceneFrameBuilder::ReleaseUploaded(const std::function<bool(std::uint64_t, std::uint64_t)>& holds) {
    for (const MeshRef& ref : awaitingRelease_) {
        const auto mesh = ref.mesh.lock();
        if (mesh == nullptr || !mesh->awaitsRelease() || !holds(ref.id, mesh->version())) {
            continue;
        }
        mesh->ReleaseUploaded(mesh->version());
        released_.push_back(ref);
    }
    // Meshes that were not released are forgotten here too; a later build queues them again if
    // they are drawn and still waiting.
    awaitingRelease_.clear();
}

// A mesh cleared since (readable again) or gone is the renderer's to let go of when it is idle.
void SceneFrameBuilder::ListReleased() {
    frame_.releasedMeshes.clear();
    std::erase_if(released_, [](const MeshRef& ref) {
        const auto mesh = ref.mesh.lock();
        return mesh == nullptr || mesh->isReadable();
    });
    // Rebuilt from released_ on each build, so a mesh released after this frame first appears in
    // the next one, whether or not it is drawn there.
    for (const MeshRef& ref : released_) {
        frame_.releasedMeshes.push_back(ref.id);
    }
}

// A hidden mesh left as it was may show again and draw what the renderer holds; an edited one uploads anew.
void SceneFrameBuilder::ListDiscarded() {
    frame_.discardedMeshes.clear();
    // For example, a mesh sent at version 3 in build 7 and absent from build 8 stays while its
    // version is 3. Once it is at version 4 or gone, its id is listed and its entry erased, so it
    // is reported once unless it is drawn again.
    std::erase_if(sent_, [this](const auto& pair) {
        const SentMesh& sent = pair.second;
        if (sent.build == builds_) {
            return false;
        }
        const auto mesh = sent.mesh.lock();
        if (mesh != nullptr && mesh->version() == sent.version) {
            return false;
        }
        frame_.discardedMeshes.push_back(pair.first);
        return true;
    });
}

// A line without a material still draws, in its own colours.
void SceneFrameBuilder::AddLine(const LineRenderer& renderer) {
    RenderFrame::Item& item = frame_.items.emplace_back();
    item.kind = RenderFrame::ItemKind::Line;
    RenderFrame::Line& line = item.line;
    // A line has no shared object of its own to number, so the component's anchor gives it an id
    // that lasts from frame to frame.
    line.id = ids_.Of(renderer.Anchor());
    line.version = VersionOf(renderer);
    line.points = renderer.positions;
    line.startWidth = renderer.startWidth;
    line.endWidth = renderer.endWidth;
    line.startColor = ToGlm(renderer.startColor);
    line.endColor = ToGlm(renderer.endColor);
    line.loop = renderer.loop;
    if (renderer.material) {
        item.material = MaterialOf(*renderer.material);
    }
    if (!renderer.useWorldSpace) {
        item.model = renderer.transform().localToWorldMatrix().ToGlm();
    }
    item.layer = renderer.sceneObject().layer();
    item.sortingOrder = renderer.sortingOrder;
}

RenderFrame::Material SceneFrameBuilder::MaterialOf(const Material& material) {
    RenderFrame::Material out;
    out.shader = material.shader().name();
    out.color = ToGlm(material.color);
    // Without a texture the default id 0 stays, which the renderer reads as none.
    if (material.mainTexture) {
        out.texture = TextureOf(material.mainTexture);
    }
    out.textureScale = material.mainTextureScale.ToGlm();
    out.textureOffset = material.mainTextureOffset.ToGlm();
    out.renderQueue = material.renderQueue();
    return out;
}

RenderFrame::Texture SceneFrameBuilder::TextureOf(const std::shared_ptr<Texture2D>& texture) {
    RenderFrame::Texture out;
    out.id = ids_.Of(texture);
    out.version = texture->version();
    out.width = texture->width();
    out.height = texture->height();
    out.rgba = texture->pixels();
    // The frame's default is top row first, so this has to be set for the engine's textures, whose
    // rows start at the bottom.
    out.topRowFirst = false;
    out.pointFilter = texture->filterMode == FilterMode::Point;
    out.mipmaps = texture->mipmaps;
    out.wrap = texture->wrapMode;
    return out;
}

void SceneFrameBuilder::AddCanvases(const Scene& scene) {
    for (const UiRenderList::CanvasBatch& batch : UiRenderList::Collect(scene)) {
        const auto camera = std::find(cameras_.begin(), cameras_.end(), batch.camera);
        // A batch without a camera goes to the overlay. One whose camera is not in this frame is
        // skipped whole, as there is no list to put it in.
        if (batch.camera != nullptr && camera == cameras_.end()) {
            continue;
        }
        // The iterator's offset is the index into frame_.cameras: a match on the second recorded
        // camera gives 1. With no camera the iterator is the end and is not used.
        auto& into =
            batch.camera ? frame_.cameras[static_cast<std::size_t>(camera - cameras_.begin())].ui : frame_.overlay;
        for (const UiRenderList::Item& graphic : batch.items) {
            AddGraphic(graphic, batch.camera == nullptr, into);
        }
    }
}

void SceneFrameBuilder::AddGraphic(const UiRenderList::Item& graphic, bool overlay,
                                   std::vector<RenderFrame::Item>& into) {
    RenderFrame::Item item;
    item.kind = RenderFrame::ItemKind::Quad;
    item.material.shader = GlShaderLibrary::kUiDefault;
    item.layer = graphic.layer;
    for (std::size_t i = 0; i < 4; ++i) {
        // Overlay corners are pixels at depth zero, the others world positions. Both are final, so
        // the item's model matrix stays the identity.
        item.quad.corners[i] = overlay ? Vector3(graphic.corners[i], 0.0f) : graphic.worldCorners[i];
    }
    if (graphic.kind == UiRenderList::Item::Kind::Text) {
        const Text& text = *graphic.text;
        // The height is a divisor below, so a flat or negative rectangle draws nothing. A text 30
        // units high over 60 pixels is rasterised at a scale of 2.
        const float unitsHigh = text.rectTransform()->rect().height;
        if (unitsHigh <= 0.0f) {
            return;
        }
        item.material.texture =
            texts_.Get(ids_.Of(text.Anchor()), text, graphic.pixelSize, graphic.pixelSize.y / unitsHigh);
        // Id 0 means there is no raster to show, so no quad is added.
        if (item.material.texture.id == 0) {
            return;
        }
        item.quad.color = TextModulation(text);
    } else {
        // A graphic without a texture is still added, as a quad in its own colour.
        if (graphic.texture) {
            item.material.texture = TextureOf(graphic.texture);
        }
        item.quad.color = graphic.color;
        item.quad.uvRect = graphic.uvRect;
    }
    into.push_back(std::move(item));
}

}  // namespace platform
