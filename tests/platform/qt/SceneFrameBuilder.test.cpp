/*
 * Builds small scenes in code and checks the render frame made from them: cameras sorted by depth,
 * world items, and canvas graphics, which go to the overlay or to their camera's own list. The
 * fixture owns the engine, a fake text rasterizer and the builder, and a test changes the scene
 * between calls to Build to see what is kept. Ids and versions show whether an object is the same
 * one and whether its content changed. The fake's list of requests shows when text was drawn anew.
 */
#include "platform/qt/SceneFrameBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/qt/RenderObjectIds.h"

using namespace platform;

namespace {

// Records every request and answers with a box of its size.
class RecordingRasterizer : public ITextRasterizer {
  public:
    std::vector<Request> requests;
    // Returns opaque white of exactly the asked size, four bytes a pixel. The cast comes first so
    // that the product is computed in size_t and not in int.
    ImageCodec::Image Rasterize(const Request& request) override {
        requests.push_back(request);
        return {request.width, request.height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(request.width) * request.height * 4, 255)};
    }
};

class SceneFrameBuilderTest : public ::testing::Test {
  protected:
    // The pixel positions expected of the overlay tests follow from this size.
    SceneFrameBuilderTest() { engine.screen().SetSize(400, 300); }

    Camera& AddCamera(const char* name, float depth) {
        Camera& camera = scene.CreateObject(name).AddComponent<Camera>();
        camera.depth = depth;
        return camera;
    }

    // Gives each renderer a material of its own, so a test can change one without touching the
    // others; the mesh may be shared.
    MeshRenderer& AddMesh(const char* name, std::shared_ptr<Mesh> mesh, const char* shader = "Unlit/Color") {
        SceneObject& object = scene.CreateObject(name);
        object.AddComponent<MeshFilter>().mesh = std::move(mesh);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.material = Material::Create(shader);
        return renderer;
    }

    // Makes a new object on each call: two results have equal shapes but count as different
    // meshes.
    static std::shared_ptr<Mesh> Triangle() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2});
        return mesh;
    }

    // An overlay canvas of the screen's size with a text box of 200 x 50 canvas units.
    Text& AddText(const char* content) {
        RectTransform& canvas = RectTransform::Create(scene, "Canvas");
        canvas.sceneObject().AddComponent<Canvas>();
        RectTransform& box = RectTransform::Create(scene, "Label", &canvas);
        box.SetSizeDelta({200, 50});
        Text& text = box.sceneObject().AddComponent<Text>();
        text.text = content;
        return text;
    }

    // Hands out a reference to the builder's frame, so tests that compare frames copy the items
    // they need before building again.
    const RenderFrame& Build() { return builder.Build(scene); }

    // The order matters: scene refers into the engine and builder is given the rasterizer, so both
    // must be constructed first and destroyed last.
    Engine engine;
    Scene& scene = engine.scene();
    RecordingRasterizer rasterizer;
    SceneFrameBuilder builder{rasterizer};
};

}  // namespace

TEST_F(SceneFrameBuilderTest, CollectsEnabledCamerasByDepthAndTheActiveRenderersWithTheirPlacement) {
    // Added before the camera of depth -1, yet expected after it, so the order in the frame comes
    // from depth and not from creation.
    Camera& front = AddCamera("front", 2);
    front.rect = Rect(0.5f, 0, 0.5f, 1);
    front.clearFlags = Camera::ClearFlags::Depth;
    front.cullingMask = 1u << 4;
    front.transform().SetPosition({0, 0, -10});
    // The alpha of 0 is there to be overridden: the frame is expected to hold 1.
    AddCamera("back", -1).backgroundColor = Color(0.2f, 0.4f, 0.6f, 0.0f);
    AddCamera("off", 5).SetEnabled(false);

    MeshRenderer& shown = AddMesh("shown", Triangle(), "Unlit/Texture");
    shown.transform().SetPosition({3, 4, 5});
    shown.sceneObject().SetLayer(4);
    shown.sortingOrder = 7;
    shown.material->color = Color(1, 0, 0, 1);
    shown.material->SetRenderQueue(2500);
    shown.material->mainTexture = std::make_shared<Texture2D>(2, 1);
    shown.material->mainTexture->filterMode = FilterMode::Point;
    // Each of the next four objects lacks exactly one thing a drawn mesh needs, so a single
    // missing check in the builder would add an item.
    AddMesh("disabled", Triangle()).SetEnabled(false);
    AddMesh("inactive", Triangle()).sceneObject().SetActive(false);
    AddMesh("no material", Triangle()).material = nullptr;
    scene.CreateObject("no mesh").AddComponent<MeshRenderer>().material = Material::Create("Unlit/Color");

    const RenderFrame& frame = Build();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].depth, -1);
    EXPECT_EQ(frame.cameras[0].clear, RenderFrame::ClearFlags::SolidColor);
    EXPECT_EQ(frame.cameras[0].clearColor, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)) << "the clear colour is opaque";
    EXPECT_EQ(frame.cameras[1].viewport, glm::vec4(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(frame.cameras[1].clear, RenderFrame::ClearFlags::Depth);
    EXPECT_EQ(frame.cameras[1].cullingMask, 1u << 4);
    EXPECT_EQ(frame.cameras[1].view, front.worldToCameraMatrix().ToGlm());
    EXPECT_EQ(frame.cameras[1].projection, front.projectionMatrix().ToGlm());

    ASSERT_EQ(frame.items.size(), 1u) << "disabled, inactive, material-less and mesh-less renderers draw nothing";
    const RenderFrame::Item& item = frame.items[0];
    EXPECT_EQ(item.kind, RenderFrame::ItemKind::Mesh);
    EXPECT_EQ(item.model, shown.transform().localToWorldMatrix().ToGlm());
    EXPECT_EQ(item.layer, 4);
    EXPECT_EQ(item.sortingOrder, 7);
    EXPECT_EQ(item.mesh.positions.size(), 3u);
    EXPECT_EQ(item.mesh.indices.size(), 3u);
    EXPECT_EQ(item.material.shader, "Unlit/Texture");
    EXPECT_EQ(item.material.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(item.material.renderQueue, 2500);
    EXPECT_EQ(item.material.texture.width, 2);
    EXPECT_TRUE(item.material.texture.pointFilter);
    EXPECT_FALSE(item.material.texture.topRowFirst) << "engine textures keep the bottom row first";
    EXPECT_EQ(item.material.texture.rgba.data(), shown.material->mainTexture->pixels().data()) << "not copied";
}

// The id follows the mesh object and the version follows its content, so two renderers of one mesh
// share an id while an equal triangle made separately gets another.
TEST_F(SceneFrameBuilderTest, SharedMeshesKeepOneIdAndTheirVersionWhileUnchanged) {
    auto shared = Triangle();
    AddMesh("a", shared);
    MeshRenderer& b = AddMesh("b", shared);
    AddMesh("c", Triangle());

    // Copied, not referenced, because these values are compared with later frames.
    const auto first = Build().items;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].mesh.id, first[1].mesh.id);
    EXPECT_NE(first[0].mesh.id, first[2].mesh.id);
    EXPECT_EQ(Build().items[0].mesh.id, first[0].mesh.id) << "the same id next frame";
    EXPECT_EQ(Build().items[0].mesh.version, first[0].mesh.version);

    // The edit is made in place, so the first renderer still has the same object with new content,
    // while the second is handed another object. That separates a version change from an id
    // change.
    shared->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    b.sceneObject().GetComponent<MeshFilter>()->mesh = Triangle();
    const auto second = Build().items;
    EXPECT_EQ(second[0].mesh.id, first[0].mesh.id);
    EXPECT_NE(second[0].mesh.version, first[0].mesh.version) << "an edit moves the version";
    EXPECT_NE(second[1].mesh.id, first[1].mesh.id) << "a new mesh has a new id";
}

TEST(RenderObjectIdsTest, AnObjectMadeWhereAFreedOneLivedGetsANewId) {
    RenderObjectIds ids;
    // Two pointers to one static variable, with a deleter that does nothing, make the address
    // repeat for certain; with real allocations it would be up to the allocator. Ownership is what
    // differs, so an id looked up by address alone would be wrong.
    static int slot = 0;
    const auto none = [](int*) {};
    auto first = std::shared_ptr<int>(&slot, none);
    const auto firstId = ids.Of(first);
    EXPECT_NE(firstId, 0u);
    EXPECT_EQ(ids.Of(first), firstId);
    first.reset();
    auto second = std::shared_ptr<int>(&slot, none);
    EXPECT_NE(ids.Of(second), firstId) << "the same address, another object";
    // The first object is gone and the second is still held, so one entry remains.
    ids.Prune();
    EXPECT_EQ(ids.size(), 1u);
    second.reset();
    ids.Prune();
    EXPECT_EQ(ids.size(), 0u) << "objects that are gone are forgotten";
}

TEST_F(SceneFrameBuilderTest, LinesAreRebuiltOnlyWhenTheirShapeChanges) {
    SceneObject& object = scene.CreateObject("line");
    // Moved off the origin so that world-space and local points give different model matrices.
    object.transform().SetPosition({10, 0, 0});
    LineRenderer& line = object.AddComponent<LineRenderer>();
    line.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    line.SetColor(Color(0, 1, 0, 1));
    line.loop = true;

    const RenderFrame::Item first = Build().items.at(0);
    EXPECT_EQ(first.kind, RenderFrame::ItemKind::Line);
    EXPECT_EQ(first.model, glm::mat4(1)) << "world-space points";
    EXPECT_TRUE(first.line.loop);
    EXPECT_EQ(first.line.startColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Build().items.at(0).line.version, first.line.version);

    // The points, the width and the loop flag are plain fields that announce nothing when changed,
    // so the builder has to notice the difference itself.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a point moves", [&] { line.positions[1].y = 0.5f; }},
        {"a point is added",
         [&] {
             line.positions.push_back({2, 2, 0});
         }},
        {"the width changes", [&] { line.endWidth = 3; }},
        {"the colour changes", [&] { line.endColor = Color(1, 0, 0, 1); }},
        {"the loop opens", [&] { line.loop = false; }},
    };
    // Moves along with each step, because the changes add up: every version is compared with the
    // one just before it, not with the first. The id stays, as it is still the same line.
    std::uint64_t version = first.line.version;
    for (const auto& [what, change] : changes) {
        change();
        const RenderFrame::Item item = Build().items.at(0);
        EXPECT_NE(item.line.version, version) << what;
        EXPECT_EQ(item.line.id, first.line.id) << what;
        version = item.line.version;
    }
    line.useWorldSpace = false;
    EXPECT_EQ(Build().items.at(0).model, object.transform().localToWorldMatrix().ToGlm()) << "local points";
}

TEST_F(SceneFrameBuilderTest, OverlayGraphicsDrawInScreenPixelsInHierarchyOrder) {
    RectTransform& canvas = RectTransform::Create(scene, "Canvas");
    canvas.sceneObject().AddComponent<Canvas>();
    RectTransform& back = RectTransform::Create(scene, "Back", &canvas);
    back.SetSizeDelta({100, 50});
    back.SetAnchoredPosition({-50, 0});
    Image& backImage = back.sceneObject().AddComponent<Image>();
    backImage.color = Color(1, 0, 0, 1);
    // The group sits on the canvas, above both images, so its alpha multiplies theirs: 1 x 0.5 =
    // 0.5.
    canvas.sceneObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& front = RectTransform::Create(scene, "Front", &canvas);
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4));
    // The left half of a texture 4 pixels wide, which becomes a width of 2/4 = 0.5 in texture
    // coordinates.
    sprite->rect = Rect(0, 0, 2, 4);
    front.sceneObject().AddComponent<Image>().sprite = sprite;

    const RenderFrame& frame = Build();
    // There is no camera in the scene, and the overlay is filled all the same.
    EXPECT_TRUE(frame.cameras.empty());
    ASSERT_EQ(frame.overlay.size(), 2u);
    const RenderFrame::Item& first = frame.overlay[0];
    EXPECT_EQ(first.kind, RenderFrame::ItemKind::Quad);
    EXPECT_EQ(first.material.shader, "UI/Default");
    // The screen is 400 x 300: the box is centred 50 pixels left of the middle.
    EXPECT_EQ(first.quad.corners[0], Vector3(100, 125, 0));
    // The centre is (200 - 50, 150) = (150, 150); half the size, 50 by 25, gives the corners (100,
    // 125) and (200, 175). Corners 0 and 2 are diagonal opposites.
    EXPECT_EQ(first.quad.corners[2], Vector3(200, 175, 0));
    EXPECT_EQ(first.quad.color, Color(1, 0, 0, 0.5f)) << "the canvas group's alpha";
    EXPECT_EQ(first.material.texture.id, 0u) << "no sprite: a plain rectangle";
    const RenderFrame::Item& second = frame.overlay[1];
    EXPECT_EQ(second.material.texture.rgba.data(), sprite->texture->pixels().data());
    EXPECT_EQ(second.quad.uvRect, Rect(0, 0, 0.5f, 1));
}

TEST_F(SceneFrameBuilderTest, CameraCanvasesDrawInTheirCamerasPassInWorldSpace) {
    // Created first but deeper than the main camera, so it lands at index 1 of the frame, and the
    // picture must follow it there.
    Camera& camera = AddCamera("ui camera", 3);
    camera.orthographic = true;
    AddCamera("main", 0);
    RectTransform& canvasRect = RectTransform::Create(scene, "Canvas");
    Canvas& canvas = canvasRect.sceneObject().AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 10;
    RectTransform::Create(scene, "Picture", &canvasRect).sceneObject().AddComponent<Image>();

    const RenderFrame& frame = Build();
    EXPECT_TRUE(frame.overlay.empty());
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_TRUE(frame.cameras[0].ui.empty());
    ASSERT_EQ(frame.cameras[1].ui.size(), 1u);
    // The camera was left where it was created, so the plane distance of 10 is the z of the
    // corners.
    EXPECT_EQ(frame.cameras[1].ui[0].quad.corners[0].z, 10.0f) << "on the canvas plane in front of its camera";
}

// A text's picture is kept between frames and redrawn when something that shapes it changes. Tints
// are applied to the quad instead, so a fade costs no new raster.
TEST_F(SceneFrameBuilderTest, TextsAreRasterisedOnceUntilTheirTextSettingsOrSizeChange) {
    Text& text = AddText("避難所");
    text.fontSize = 20;
    text.color = Color(0, 0, 1, 1);
    text.alignment = TextAnchor::MiddleCenter;

    const RenderFrame::Item first = Build().overlay.at(0);
    ASSERT_EQ(rasterizer.requests.size(), 1u);
    // Refers into the vector, which may move its elements when another request is added, so it is
    // read only before the text changes.
    const auto& request = rasterizer.requests[0];
    EXPECT_EQ(request.text, "避難所");
    EXPECT_EQ(request.width, 200);
    EXPECT_EQ(request.height, 50);
    EXPECT_EQ(request.fontSize, 20);
    EXPECT_EQ(request.color, Color(0, 0, 1, 1));
    EXPECT_EQ(request.alignment, ITextRasterizer::Alignment::MiddleCenter);
    EXPECT_TRUE(first.material.texture.topRowFirst);
    EXPECT_EQ(first.quad.color, Color::white()) << "the text's colour is in its raster";

    // A duration of 0 puts the tint in force at once, without waiting for a frame to pass.
    text.CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1), 0, true);
    EXPECT_EQ(Build().overlay.at(0).quad.color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Build().overlay.at(0).material.texture.version, first.material.texture.version);
    EXPECT_EQ(rasterizer.requests.size(), 1u) << "neither frames nor tints rasterise again";

    // Each change is followed by its own Build, so request 1 belongs to the text, 2 to the size
    // and 3 to the style; with the first one that makes four.
    text.text = "Shelter";
    Build();
    text.rectTransform()->SetSizeDelta({100, 50});
    Build();
    text.fontStyle = FontStyle::Bold;
    const RenderFrame::Item last = Build().overlay.at(0);
    ASSERT_EQ(rasterizer.requests.size(), 4u);
    EXPECT_EQ(rasterizer.requests[1].text, "Shelter");
    EXPECT_EQ(rasterizer.requests[2].width, 100);
    EXPECT_EQ(rasterizer.requests[3].style, ITextRasterizer::FontStyle::Bold);
    // The new picture takes the old one's place: same id, new version.
    EXPECT_EQ(last.material.texture.id, first.material.texture.id);
    EXPECT_NE(last.material.texture.version, first.material.texture.version);
}

TEST_F(SceneFrameBuilderTest, ScaledCanvasesRasteriseAtScreenPixelsAndEmptyTextsDrawNothing) {
    Text& text = AddText("A");
    text.fontSize = 10;
    // A screen canvas is fitted to the screen each frame: the scale comes from a rectangle between.
    RectTransform& inner = RectTransform::Create(scene, "Inner", text.transform().parent());
    inner.SetLocalScale({2, 2, 2});
    // With false the text keeps its local placement and so takes on the parent's doubling: 200
    // units become 400 pixels and font size 10 becomes 20.
    text.transform().SetParent(&inner, false);
    Build();
    ASSERT_EQ(rasterizer.requests.size(), 1u);
    EXPECT_EQ(rasterizer.requests[0].width, 400);
    EXPECT_EQ(rasterizer.requests[0].fontSize, 20) << "the font grows with the pixels per canvas unit";

    text.text.clear();
    EXPECT_TRUE(Build().overlay.empty());
    text.text = "A";
    text.rectTransform()->SetSizeDelta({0, 50});
    EXPECT_TRUE(Build().overlay.empty()) << "an empty box";
    text.rectTransform()->SetSizeDelta({200, 50});
    // 200 units at this scale are 2e11 pixels, far beyond an int, so the size has to be refused
    // before it is converted for a request.
    inner.SetLocalScale({1e9f, 1e9f, 1});
    // Counted here because the steps above may have added requests; what matters is that the
    // oversized box adds none.
    const auto asked = rasterizer.requests.size();
    EXPECT_TRUE(Build().overlay.empty()) << "a box larger than any picture";
    EXPECT_EQ(rasterizer.requests.size(), asked);
}
