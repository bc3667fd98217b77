/*
 * Renders small scenes through the engine and the GL renderer into an offscreen target, then
 * checks single pixels and the renderer's upload counts. Running an engine frame invokes the
 * render callback, which has the builder turn the scene into a frame and the target draw it; the
 * pixels are then read back. Scene, builder and target live for a whole test, so their counters
 * add up over its frames, and the later tests rely on that to show what was uploaded again, kept
 * or released. The Qt application must exist before the target is made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/qt/GlGeometryCache.h"
#include "platform/qt/OffscreenGlTarget.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/QtTextRasterizer.h"
#include "platform/qt/SceneFrameBuilder.h"

using namespace platform;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

struct Rgb {
    int r, g, b;
};

// The engine's scene drawn by the GL renderer each frame into a 240 x 160 offscreen target. The orthographic
// camera makes world (x, y) the pixel (x, y) from the lower left, as the overlay canvas's pixels are.
class SceneRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failure here skips the test body, but TearDown still runs and has to cope with a
        // target that was never made.
        ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "rendering tests need an X display (xvfb-run)";
        target = std::make_unique<OffscreenGlTarget>(kWidth, kHeight);
        engine.screen().SetSize(kWidth, kHeight);
        // Runs inside each RunFrame. The captured pointer is the fixture, so the callback uses
        // whatever target and builder it holds at that moment.
        engine.SetRenderCallback([this] { target->Draw(builder.Build(scene)); });
        camera = &scene.CreateObject("Camera").AddComponent<Camera>();
        camera->orthographic = true;
        // The orthographic size is half the visible height: 80 units each way make 160 units on
        // 160 pixels, one unit per pixel.
        camera->orthographicSize = kHeight / 2.0f;
        camera->backgroundColor = Color::black();
        // With the camera over the middle, at (120, 80), world (0, 0) falls on the lower left
        // corner of the picture.
        camera->transform().SetPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        canvas = &RectTransform::Create(scene, "Canvas");
        canvas->sceneObject().AddComponent<Canvas>();
    }
    void TearDown() override {
        // The scene's objects go while the target still exists. The camera and canvas pointers are
        // dangling from here on.
        scene.Clear();
        target.reset();
    }

    // Builds a rectangle at z = 0 from two triangles that share the diagonal from lower left to
    // upper right. The texture's v grows upwards, so pictures stand upright. Each call makes its
    // own mesh and material, and after it returns the filter holds the mesh, so destroying the
    // object lets the mesh go as well.
    MeshRenderer& Quad(const char* name, Rect area, const char* shader) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{area.xMin(), area.yMin(), 0},
                           {area.xMax(), area.yMin(), 0},
                           {area.xMax(), area.yMax(), 0},
                           {area.xMin(), area.yMax(), 0}});
        mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        SceneObject& object = scene.CreateObject(name);
        object.AddComponent<MeshFilter>().mesh = mesh;
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.material = Material::Create(shader);
        return renderer;
    }

    // A rectangle of the overlay canvas, placed from the screen's lower left.
    RectTransform& Box(const char* name, Rect area, Transform* parent = nullptr) {
        RectTransform& box = RectTransform::Create(scene, name, parent ? parent : canvas);
        box.SetAnchorMin(Vector2::zero());
        box.SetAnchorMax(Vector2::zero());
        box.SetPivot(Vector2::zero());
        box.SetSizeDelta(area.size());
        box.SetAnchoredPosition(area.position());
        return box;
    }

    // One call is exactly one engine frame and one drawing, so the number of calls matters in the
    // tests that count uploads.
    ImageCodec::Image Frame() {
        engine.RunFrame(1.0 / 30.0);
        return target->ReadLastFrame();
    }

    // Image rows start at the top while y counts from the bottom, so the row is flipped: in a 240
    // x 160 image, (35, 120) is row 39 and starts at byte (39 * 240 + 35) * 4 = 37580. The point
    // must lie inside the image.
    static Rgb At(const ImageCodec::Image& image, int x, int y) {
        const auto* p = &image.rgba[(static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // The tolerance of 3 absorbs rounding, as when half of 255 becomes 127 or 128.
    static void ExpectColor(const ImageCodec::Image& image, int x, int y, Rgb want, const char* what) {
        const Rgb got = At(image, x, y);
        EXPECT_NEAR(got.r, want.r, 3) << what << " at " << x << ", " << y;
        EXPECT_NEAR(got.g, want.g, 3) << what << " at " << x << ", " << y;
        EXPECT_NEAR(got.b, want.b, 3) << what << " at " << x << ", " << y;
    }

    QtTextRasterizer rasterizer;
    // Built from the rasterizer, which therefore has to be declared before it.
    SceneFrameBuilder builder{rasterizer};
    // A pointer, because the target can be made only in SetUp, once the application is there; the
    // members around it are built with the fixture.
    std::unique_ptr<OffscreenGlTarget> target;
    Engine engine;
    Scene& scene = engine.scene();
    Camera* camera = nullptr;
    RectTransform* canvas = nullptr;
};

}  // namespace

TEST_F(SceneRenderTest, DrawsMeshLineTextureAndCanvasesThroughTheEnginesComponents) {
    Quad("Red", Rect(10, 10, 50, 50), "Unlit/Color").material->color = Color(1, 0, 0, 1);

    LineRenderer& line = scene.CreateObject("Line").AddComponent<LineRenderer>();
    line.positions = {{80, 20, 0}, {80, 130, 0}};
    // Centred on x = 80, a width of 6 covers 77 to 83, so the sample at 86 must be background.
    line.SetWidth(6);
    line.SetColor(Color(0, 1, 0, 1));

    // A 2 x 2 PNG, top row first: red green / blue white.
    const auto png =
        ImageCodec::EncodePng({2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}});
    auto picture = std::make_shared<Texture2D>(1, 1);
    ASSERT_TRUE(picture->LoadImage(png));
    // Point filtering keeps the four texels apart as flat squares of 20 x 20 pixels, so a sample
    // in the middle of each is exact.
    picture->filterMode = FilterMode::Point;
    Quad("Picture", Rect(110, 10, 40, 40), "Unlit/Texture").material->mainTexture = picture;

    // The right half of a red | blue texture.
    auto strip = std::make_shared<Texture2D>(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    strip->filterMode = FilterMode::Point;
    RawImage& raw = Box("Raw", Rect(170, 10, 40, 40)).sceneObject().AddComponent<RawImage>();
    raw.texture = strip;
    // Starts at u = 0.5 and is 0.5 wide, so only the blue texel may show; ignoring the rectangle
    // would make the sample at x = 180 red.
    raw.uvRect = Rect(0.5f, 0, 0.5f, 1);

    // Half-transparent white over the red mesh, through a canvas group.
    RectTransform& veil = Box("Veil", Rect(40, 10, 40, 20));
    // An image without a sprite or colour set draws plain white. The veil spans x from 40 to 80
    // and the red mesh ends at 60, so one sample lies over the mesh and one over the background.
    veil.sceneObject().AddComponent<Image>();
    veil.sceneObject().AddComponent<CanvasGroup>().alpha = 0.5f;

    Text& text = Box("Label", Rect(100, 100, 90, 40)).sceneObject().AddComponent<Text>();
    text.text = "避難所";
    text.fontSize = 24;
    text.color = Color::white();
    text.alignment = TextAnchor::MiddleCenter;

    // A world-space canvas drawn by the camera.
    RectTransform& world = RectTransform::Create(scene, "WorldCanvas");
    Canvas& worldCanvas = world.sceneObject().AddComponent<Canvas>();
    worldCanvas.renderMode = Canvas::RenderMode::WorldSpace;
    worldCanvas.worldCamera = camera;
    world.SetSizeDelta({20, 20});
    // The canvas is centred on this point and covers 215 to 235 by 60 to 80, which leaves y = 85
    // outside.
    world.SetPosition({225, 70, 0});
    world.sceneObject().AddComponent<Image>().color = Color(1, 0, 1, 1);

    const auto image = Frame();
    ExpectColor(image, 20, 40, {255, 0, 0}, "coloured mesh");
    ExpectColor(image, 5, 5, {0, 0, 0}, "the camera's background");
    ExpectColor(image, 45, 20, {255, 128, 128}, "half-transparent overlay over the mesh");
    ExpectColor(image, 70, 20, {128, 128, 128}, "half-transparent overlay over the background");
    ExpectColor(image, 80, 75, {0, 255, 0}, "line");
    ExpectColor(image, 86, 75, {0, 0, 0}, "outside the line's width");
    ExpectColor(image, 120, 40, {255, 0, 0}, "texture top left");
    ExpectColor(image, 140, 40, {0, 255, 0}, "texture top right");
    ExpectColor(image, 120, 20, {0, 0, 255}, "texture bottom left");
    ExpectColor(image, 140, 20, {255, 255, 255}, "texture bottom right");
    ExpectColor(image, 180, 30, {0, 0, 255}, "raw image: the right half of its texture");
    ExpectColor(image, 225, 70, {255, 0, 255}, "world-space canvas");
    ExpectColor(image, 225, 85, {0, 0, 0}, "outside the world-space canvas");

    // Glyph shapes depend on the fonts, so bright pixels in the label's box are counted instead of
    // compared. Of its 3600 pixels, more than 150 and fewer than 1800 must be lit, which rules out
    // both a missing text and a solid block.
    int lit = 0;
    for (int y = 100; y < 140; ++y) {
        for (int x = 100; x < 190; ++x) lit += At(image, x, y).r > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 150) << "the Japanese text's strokes are drawn";
    EXPECT_LT(lit, 90 * 40 / 2) << "the text is strokes, not a filled box";
}

TEST_F(SceneRenderTest, AClickThroughTheEventSystemChangesWhatTheButtonShows) {
    RectTransform& box = Box("Button", Rect(10, 100, 50, 40));
    Image& face = box.sceneObject().AddComponent<Image>();
    face.color = Color(0, 0, 1, 1);
    Button& button = box.sceneObject().AddComponent<Button>();
    // Keeps the button from tinting its image for hover or press, so that only the click handler
    // changes the colour.
    button.transition = Selectable::Transition::None;
    button.onClick.Subscribe([&face] { face.color = Color(1, 1, 0, 1); });

    ExpectColor(Frame(), 35, 120, {0, 0, 255}, "before the click");
    const Vector2 at(35, 120);
    engine.input().QueuePointerMove(at);
    engine.input().QueueButton(0, true, at);
    // The press gets a frame of its own before the release is queued. The handler must then run
    // within the release's frame and ahead of the drawing, as that same frame is expected to be
    // yellow.
    Frame();
    engine.input().QueueButton(0, false, at);
    const auto after = Frame();
    ExpectColor(after, 35, 120, {255, 255, 0}, "after the click");
    ExpectColor(after, 70, 120, {0, 0, 0}, "beside the button");
}

TEST_F(SceneRenderTest, UnchangedFramesUploadNothingAgainAndTextIsRasterisedOnce) {
    Quad("Red", Rect(10, 10, 50, 50), "Unlit/Color");
    Text& text = Box("Label", Rect(100, 100, 90, 40)).sceneObject().AddComponent<Text>();
    text.text = "避難所";
    // The counters are totals, so one upload after five frames means that four frames reused what
    // the first one had sent.
    for (int i = 0; i < 5; ++i) Frame();
    auto stats = target->Stats();
    EXPECT_EQ(stats.meshUploads, 1u);
    EXPECT_EQ(stats.textureUploads, 1u) << "the text's texture";
    EXPECT_EQ(builder.texts().Rasterizations(), 1u);

    text.text = "Shelter";
    Frame();
    stats = target->Stats();
    // New text needs one new rasterisation and one new texture; the totals go from 1 to 2 and
    // would be higher if the old text were made again.
    EXPECT_EQ(stats.textureUploads, 2u);
    EXPECT_EQ(builder.texts().Rasterizations(), 2u);
}

// Drawn from the renderer's copy alone, however long it was unseen; a mesh never drawn keeps its data.
TEST_F(SceneRenderTest, AMeshNobodyReadsIsDrawnFromTheRenderersCopyAlone) {
    engine.SetRenderCallback([this] {
        target->Draw(builder.Build(scene));
        // Has to follow the drawing: the builder may drop a mesh's data only once the target
        // confirms that it holds this id in this version.
        builder.ReleaseUploaded([this](std::uint64_t id, std::uint64_t version) { return target->HoldsMesh(id, version); });
    });
    MeshRenderer& red = Quad("Red", Rect(10, 10, 50, 50), "Unlit/Color");
    red.material->color = Color(1, 0, 0, 1);
    MeshRenderer& hidden = Quad("Hidden", Rect(100, 10, 50, 50), "Unlit/Color");
    hidden.sceneObject().SetActive(false);
    Mesh& mesh = *red.sceneObject().GetComponent<MeshFilter>()->mesh;
    Mesh& hiddenMesh = *hidden.sceneObject().GetComponent<MeshFilter>()->mesh;
    // Marking only permits the release. The data goes during a later frame, after an upload, which
    // is why the hidden mesh, never drawn, stays readable.
    mesh.MarkNoLongerReadable();
    hiddenMesh.MarkNoLongerReadable();

    ExpectColor(Frame(), 30, 30, {255, 0, 0}, "first frame");
    EXPECT_FALSE(mesh.isReadable());
    EXPECT_TRUE(hiddenMesh.isReadable());

    red.sceneObject().SetActive(false);
    // Runs one frame more than the idle limit, so buffers dropped merely for being unused would be
    // gone by now. With no data left to upload again, the mesh could then not be drawn.
    for (std::int64_t i = 0; i <= GlGeometryCache::kIdleFramesBeforeRelease; ++i) Frame();
    red.sceneObject().SetActive(true);
    ExpectColor(Frame(), 30, 30, {255, 0, 0}, "after a long time unseen");
    EXPECT_EQ(target->Stats().meshUploads, 1u);

    // Filling the mesh again gives it data of its own once more, and the earlier mark no longer
    // applies to it.
    mesh.Clear();
    mesh.SetVertices({{100, 100, 0}, {150, 100, 0}, {150, 150, 0}, {100, 150, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    const auto moved = Frame();
    ExpectColor(moved, 120, 120, {255, 0, 0}, "new data after a clear");
    ExpectColor(moved, 30, 30, {0, 0, 0}, "the old place");
    EXPECT_TRUE(mesh.isReadable()) << "not marked again";
}

// A mesh cleared or destroyed can never draw its old buffers again: they go at the next frame. A hidden one left
// as it was keeps them, so showing it again uploads nothing.
TEST_F(SceneRenderTest, BuffersOfClearedOrDestroyedMeshesGoAtOnceWhileHiddenOnesStay) {
    MeshRenderer& cleared = Quad("Cleared", Rect(10, 10, 40, 40), "Unlit/Color");
    MeshRenderer& destroyed = Quad("Destroyed", Rect(60, 10, 40, 40), "Unlit/Color");
    MeshRenderer& hidden = Quad("Hidden", Rect(110, 10, 40, 40), "Unlit/Color");
    hidden.material->color = Color(0, 0, 1, 1);
    Frame();
    ASSERT_EQ(target->Stats().residentMeshes, 3u);

    // All three are hidden, so not being drawn cannot explain why two of them lose their buffers
    // and one does not.
    for (MeshRenderer* renderer : {&cleared, &destroyed, &hidden}) renderer->sceneObject().SetActive(false);
    cleared.sceneObject().GetComponent<MeshFilter>()->mesh->Clear();
    Scene::DestroyImmediate(destroyed.sceneObject());
    Frame();
    EXPECT_EQ(target->Stats().residentMeshes, 1u) << "the next frame";
    // More frames, to show that the hidden mesh is not merely released later than the others.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(target->Stats().residentMeshes, 1u) << "the hidden mesh, some frames later";

    hidden.sceneObject().SetActive(true);
    ExpectColor(Frame(), 130, 30, {0, 0, 255}, "the hidden mesh shown again");
    // Three uploads for three meshes: showing the hidden one again has added none.
    EXPECT_EQ(target->Stats().meshUploads, 3u);
}

// The way a pool reuses a mesh: cleared and hidden for a while, then filled with other data and shown.
TEST_F(SceneRenderTest, APooledMeshReusedWithNewDataDrawsTheNewData) {
    MeshRenderer& pooled = Quad("Pooled", Rect(10, 10, 40, 40), "Unlit/Color");
    pooled.material->color = Color(1, 0, 0, 1);
    Mesh& mesh = *pooled.sceneObject().GetComponent<MeshFilter>()->mesh;
    Frame();
    pooled.sceneObject().SetActive(false);
    mesh.Clear();
    Frame();
    // The old buffers must be gone before the refill, so that what is drawn later can come only
    // from the new data.
    ASSERT_EQ(target->Stats().residentMeshes, 0u);

    mesh.SetVertices({{100, 100, 0}, {150, 100, 0}, {150, 150, 0}, {100, 150, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    // A frame with the mesh filled but still hidden: having new data must not depend on being
    // shown at once.
    Frame();
    pooled.sceneObject().SetActive(true);
    const auto shown = Frame();
    ExpectColor(shown, 120, 120, {255, 0, 0}, "the new data");
    ExpectColor(shown, 30, 30, {0, 0, 0}, "the old place");
    // One upload for the old data and one for the new, with a single set of buffers left.
    EXPECT_EQ(target->Stats().meshUploads, 2u);
    EXPECT_EQ(target->Stats().residentMeshes, 1u);
}
