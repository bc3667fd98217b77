/*
 * Renders hand-built frames into an offscreen target and reads the pixels back, checking both the
 * picture and the renderer's counts of uploads, line builds and draw calls. A test fills the
 * fixture's frame, draws it and samples colours by position. Meshes and textures in the frame
 * refer to data held by the fixture and carry an id and a version; after altering data a test
 * raises the version so that it is uploaded again. A second fixture draws the same frame into two
 * targets, one of which sends its overlays through an off-screen copy, and compares the results.
 */
#include "platform/qt/GlRenderer.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "platform/qt/GlShaderLibrary.h"
#include "platform/qt/OffscreenGlTarget.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/QtTextRasterizer.h"

using namespace platform;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

struct Rgba {
    int r, g, b, a;
};

// Draws into a 200 x 150 offscreen target with a pixel-sized orthographic camera: world (x, y) is pixel (x, y)
// counted from the bottom left.
class GlRendererTest : public ::testing::Test {
  protected:
    // The Qt application has to exist before the target is made. When the assertion fails, the
    // target stays null, which TearDown can handle.
    void SetUp() override {
        ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "rendering tests need an X display (xvfb-run)";
        target = std::make_unique<OffscreenGlTarget>(kWidth, kHeight);
        frame.cameras.push_back(Camera(glm::vec4(0, 0, 1, 1), 0, glm::vec4(0, 0, 0, 1)));
    }
    void TearDown() override { target.reset(); }

    // The viewport is given as fractions of the target: left, bottom, width, height. The
    // projection covers just the pixels of that part, so a world point falls on the same pixel
    // whichever camera draws it: (0.5, 0, 0.5, 1) gives x from 100 to 200 and y from 0 to 150.
    // Depths within 10 of zero are visible, with greater z nearer to the viewer.
    RenderFrame::Camera Camera(glm::vec4 viewport, float depth, glm::vec4 clearColor) {
        RenderFrame::Camera camera;
        camera.viewport = viewport;
        camera.depth = depth;
        camera.clearColor = clearColor;
        const float w = kWidth * viewport.z;
        const float h = kHeight * viewport.w;
        const float x = kWidth * viewport.x;
        const float y = kHeight * viewport.y;
        camera.projection = glm::ortho(x, x + w, y, y + h, -10.0f, 10.0f);
        return camera;
    }

    // Two triangles covering the rectangle; uv (0, 0) at the bottom left.
    RenderFrame::Mesh Rect(float x0, float y0, float x1, float y1, Color color = Color::white()) {
        // The mesh refers to these vectors instead of owning its data, so they are stored in the
        // fixture and must stay alive for as long as the frame is drawn.
        positions.push_back({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
        colors.push_back({color, color, color, color});
        uvs.push_back({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        indices.push_back({0, 1, 2, 0, 2, 3});
        // Each mesh gets a new id at version 1, so the renderer cannot take it for one it has
        // uploaded before.
        return {++nextId, 1, positions.back(), colors.back(), uvs.back(), indices.back()};
    }

    // One mesh of two overlapping squares: 20..80 and 50..110 across, 20..80 up.
    RenderFrame::Mesh OverlappingSquares() {
        positions.push_back(
            {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {20, 80, 0}, {50, 20, 0}, {110, 20, 0}, {110, 80, 0}, {50, 80, 0}});
        // The second square's indices start at 4. The squares share the strip 50..80, where the
        // triangles of this one mesh cover each other.
        indices.push_back({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
        return {++nextId, 1, positions.back(), {}, {}, indices.back()};
    }

    // The returned reference is for setting up the item further, such as its texture or layer,
    // before another item is added. Later on the tests reach items by their index in the frame.
    RenderFrame::Item& Add(RenderFrame::Mesh mesh, std::string shader, glm::vec4 color = glm::vec4(1)) {
        RenderFrame::Item item;
        item.mesh = mesh;
        item.material.shader = std::move(shader);
        item.material.color = color;
        frame.items.push_back(item);
        return frame.items.back();
    }

    RenderFrame::Texture Texture(ImageCodec::Image image) {
        // The picture is moved into the fixture first and read from there on: the parameter is
        // empty after the move, and the texture must refer to pixels that outlive this call.
        images.push_back(std::move(image));
        RenderFrame::Texture texture;
        texture.id = ++nextId;
        texture.version = 1;
        texture.width = images.back().width;
        texture.height = images.back().height;
        texture.rgba = images.back().rgba;
        // Without blending between texels, each one shows as a flat block whose colour can be
        // compared.
        texture.pointFilter = true;
        return texture;
    }

    ImageCodec::Image Draw() {
        target->Draw(frame);
        return target->ReadLastFrame();
    }

    // (x, y) from the bottom left, as the scene places things.
    static Rgba At(const ImageCodec::Image& image, int x, int y) {
        // The image is stored top row first, so y is flipped: pixel (5, 5) is in row 150 - 1 - 5 =
        // 144 and starts at byte (144 * 200 + 5) * 4 = 115220.
        const auto* p = &image.rgba[(static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    static void ExpectColor(const ImageCodec::Image& image, int x, int y, Rgba want, const char* what) {
        const Rgba got = At(image, x, y);
        // A difference of 3 leaves room for rounding, since half of 255 may come out as 127 or
        // 128. Alpha is not compared.
        EXPECT_NEAR(got.r, want.r, 3) << what;
        EXPECT_NEAR(got.g, want.g, 3) << what;
        EXPECT_NEAR(got.b, want.b, 3) << what;
    }

    std::unique_ptr<OffscreenGlTarget> target;
    RenderFrame frame;
    // Deques, because appending to one leaves its earlier elements in place. The meshes already in
    // the frame refer to these vectors, and a growing vector of vectors would move them.
    std::deque<std::vector<Vector3>> positions;
    std::deque<std::vector<Color>> colors;
    std::deque<std::vector<Vector2>> uvs;
    std::deque<std::vector<std::int32_t>> indices;
    std::deque<ImageCodec::Image> images;
    std::uint64_t nextId = 0;
};

}  // namespace

TEST_F(GlRendererTest, DrawsColouredMeshLineTextureAndJapaneseText) {
    // Vertex colour yellow times material colour magenta is red.
    Add(Rect(10, 10, 60, 60, {1, 1, 0, 1}), GlShaderLibrary::kUnlitColor, {1, 0, 1, 1});

    RenderFrame::Item line;
    line.kind = RenderFrame::ItemKind::Line;
    positions.push_back({{80, 20, 0}, {80, 130, 0}});
    // A width of 6 around x = 80 reaches from 77 to 83, so pixel 82 is inside and pixel 86
    // outside.
    line.line = {++nextId, 1, positions.back(), 6, 6, {0, 1, 0, 1}, {0, 1, 0, 1}};
    frame.items.push_back(line);

    // 2 x 2 picture, top row first: red green / blue white.
    auto& textured = Add(Rect(110, 10, 150, 50), GlShaderLibrary::kUnlitTexture);
    textured.material.texture = Texture({2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}});

    QtTextRasterizer rasterizer;
    ITextRasterizer::Request request;
    request.text = "避難所";
    request.fontSize = 24;
    request.color = {1, 1, 1, 1};
    request.width = 90;
    request.height = 40;
    request.alignment = ITextRasterizer::Alignment::MiddleCenter;
    auto& text = Add(Rect(100, 100, 190, 140), GlShaderLibrary::kUnlitTransparent);
    text.material.texture = Texture(rasterizer.Rasterize(request));

    const auto image = Draw();
    ExpectColor(image, 35, 35, {255, 0, 0, 255}, "coloured mesh");
    ExpectColor(image, 5, 5, {0, 0, 0, 255}, "background");
    ExpectColor(image, 80, 75, {0, 255, 0, 255}, "line centre");
    ExpectColor(image, 82, 75, {0, 255, 0, 255}, "inside the line's width");
    ExpectColor(image, 86, 75, {0, 0, 0, 255}, "outside the line's width");
    ExpectColor(image, 120, 40, {255, 0, 0, 255}, "texture top left");
    ExpectColor(image, 140, 40, {0, 255, 0, 255}, "texture top right");
    ExpectColor(image, 120, 20, {0, 0, 255, 255}, "texture bottom left");
    ExpectColor(image, 140, 20, {255, 255, 255, 255}, "texture bottom right");

    int lit = 0;
    for (int y = 100; y < 140; ++y) {
        // White text on black: a pixel counts as lit when it is more than about half covered.
        for (int x = 100; x < 190; ++x) lit += At(image, x, y).r > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 150) << "the text's strokes are drawn";
    EXPECT_LT(lit, 90 * 40 / 2) << "the text is strokes, not a filled box";
    // 0x907F is the first character of the text above. Counting lit pixels cannot tell real glyphs
    // from the boxes drawn for missing ones, so the font is asked directly.
    EXPECT_TRUE(QFontMetrics(QFont(QtTextRasterizer::kDefaultFamily)).inFont(QChar(0x907F)))
        << "the default font has the Japanese glyphs (fonts-noto-cjk)";
}

TEST_F(GlRendererTest, OverlayBlendsOncePerDrawWhereItsTrianglesOverlap) {
    // A second draw over 100..140.
    Add(OverlappingSquares(), GlShaderLibrary::kStencilOverlay, {0, 0, 1, 0.5f});
    // It meets the first mesh's right square, which ends at 110, in the strip 100..110. Half blue
    // over black gives 128; a second blend adds half of what is missing, 128 + 127 / 2, about 191.
    // So 191 is right where two draws meet and wrong where one mesh overlaps itself.
    Add(Rect(100, 20, 140, 80), GlShaderLibrary::kStencilOverlay, {0, 0, 1, 0.5f});

    const auto image = Draw();
    ExpectColor(image, 30, 50, {0, 0, 128, 255}, "one square only");
    ExpectColor(image, 65, 50, {0, 0, 128, 255}, "both squares of one mesh: blended once");
    ExpectColor(image, 105, 50, {0, 0, 191, 255}, "two draws over each other: blended twice");
    ExpectColor(image, 130, 50, {0, 0, 128, 255}, "second draw alone");
}

// The overlay's shader reads positions alone, so only they are uploaded; the same mesh drawn later by a shader
// that reads its colours gets them.
TEST_F(GlRendererTest, OverlayMeshesUploadTheirPositionsOnly) {
    Add(OverlappingSquares(), GlShaderLibrary::kStencilOverlay, {0, 0, 1, 0.5f});
    // The vertices are red but the material is green, so the colour drawn shows which of the two
    // the shader used.
    Add(Rect(120, 20, 160, 80, Color::red()), GlShaderLibrary::kStencilOverlay, {0, 1, 0, 0.5f});
    auto image = Draw();
    EXPECT_EQ(target->Stats().meshVertexBytes, (8u + 4u) * sizeof(Vector3));
    ExpectColor(image, 140, 50, {0, 128, 0, 255}, "the overlay's own colour");

    // The mesh keeps its id and version; the change of shader alone must bring about the upload.
    frame.items[1].material.shader = GlShaderLibrary::kUnlitColor;
    frame.items[1].material.color = glm::vec4(1);
    image = Draw();
    // The count runs on from the first draw. The second mesh's four vertices add 36 bytes each,
    // 144 in all, and the first mesh, still an overlay, adds nothing.
    EXPECT_EQ(target->Stats().meshVertexBytes, (8u + 4u) * sizeof(Vector3) + 4u * 36u);
    ExpectColor(image, 140, 50, {255, 0, 0, 255}, "the vertex colours, uploaded for the colour shader");
    ExpectColor(image, 30, 50, {0, 0, 128, 255}, "the overlay as before");
}

TEST_F(GlRendererTest, WaterIsTranslucentAndDrawnAfterOpaqueMeshes) {
    Add(Rect(0, 0, 100, 100), GlShaderLibrary::kWater, {0, 0, 1, 0.5f});
    Add(Rect(0, 0, 100, 100), GlShaderLibrary::kUnlitColor, {1, 0, 0, 1});  // submitted later, drawn first
    const auto image = Draw();
    const Rgba mixed = At(image, 50, 50);
    // Half of the red below shows through the water. Drawn in the order submitted, the opaque red
    // would come last and cover the water, leaving no blue.
    EXPECT_NEAR(mixed.r, 128, 4);
    EXPECT_GT(mixed.b, 100);
    EXPECT_EQ(mixed.g, 0);
}

TEST_F(GlRendererTest, CamerasDrawInDepthOrderIntoTheirViewportsWithTheirMasks) {
    frame.cameras[0].depth = 5;  // drawn last: only its right half, clearing depth, over the other camera
    // This camera is first in the list but has the greater depth, 5 against 1, so it must draw
    // second. In list order the full camera would clear the right half afterwards and wipe out the
    // green bar.
    frame.cameras[0] = Camera(glm::vec4(0.5f, 0, 0.5f, 1), 5, glm::vec4(0, 0, 0, 1));
    frame.cameras[0].clear = RenderFrame::ClearFlags::Depth;
    // Bit n of the mask stands for layer n. Layer 31, used below, is the highest bit and is set in
    // neither mask.
    frame.cameras[0].cullingMask = 1u << 3;
    // The clear colour of 0.2 reads back as 0.2 * 255 = 51, which tells cleared ground from black.
    frame.cameras.push_back(Camera(glm::vec4(0, 0, 1, 1), 1, glm::vec4(0.2f, 0.2f, 0.2f, 1)));
    frame.cameras.back().cullingMask = 1u << 0;

    Add(Rect(0, 0, 200, 30), GlShaderLibrary::kUnlitColor, {1, 0, 0, 1}).layer = 0;
    Add(Rect(0, 40, 200, 70), GlShaderLibrary::kUnlitColor, {0, 1, 0, 1}).layer = 3;
    Add(Rect(0, 80, 200, 110), GlShaderLibrary::kUnlitColor, {0, 0, 1, 1}).layer = 31;

    const auto image = Draw();
    ExpectColor(image, 50, 15, {255, 0, 0, 255}, "layer 0 in the full camera");
    ExpectColor(image, 150, 15, {255, 0, 0, 255}, "right camera does not clear colour");
    ExpectColor(image, 50, 55, {51, 51, 51, 255}, "layer 3 is not in the full camera's mask");
    ExpectColor(image, 150, 55, {0, 255, 0, 255}, "layer 3 in the right camera's half");
    ExpectColor(image, 50, 95, {51, 51, 51, 255}, "layer 31 in no mask");
    ExpectColor(image, 150, 95, {51, 51, 51, 255}, "layer 31 in no mask, right half");
}

TEST_F(GlRendererTest, GeometryAndTexturesUploadOncePerVersion) {
    auto& quad = Add(Rect(0, 0, 50, 50), GlShaderLibrary::kUnlitTexture);
    quad.material.texture = Texture({1, 1, {255, 0, 0, 255}});
    RenderFrame::Item line;
    line.kind = RenderFrame::ItemKind::Line;
    positions.push_back({{60, 10, 0}, {60, 40, 0}, {90, 40, 0}});
    line.line = {++nextId, 1, positions.back(), 2, 2, glm::vec4(1), glm::vec4(1)};
    frame.items.push_back(line);

    for (int i = 0; i < 5; ++i) Draw();
    auto stats = target->Stats();
    EXPECT_EQ(stats.meshUploads, 1u);
    EXPECT_EQ(stats.textureUploads, 1u);
    EXPECT_EQ(stats.lineBuilds, 1u);
    // Draw calls are those of the last frame, one for the mesh and one for the line. The upload
    // and build counts add up over all five frames.
    EXPECT_EQ(stats.drawCalls, 2u);

    frame.items[0].mesh.version = 2;
    // The texture still refers to this vector. The new pixels take the same four bytes, so they
    // are written in place and raising the version is enough.
    images.back().rgba = {0, 0, 255, 255};
    frame.items[0].material.texture.version = 2;
    frame.items[1].line.version = 2;
    const auto image = Draw();
    // A second draw with nothing changed, so that an upload repeated for the same version would
    // show in the counts.
    Draw();
    stats = target->Stats();
    EXPECT_EQ(stats.meshUploads, 2u);
    EXPECT_EQ(stats.textureUploads, 2u);
    EXPECT_EQ(stats.lineBuilds, 2u);
    EXPECT_EQ(stats.textureUploadsInPlace, 1u);  // same size: the storage is kept
    ExpectColor(image, 25, 25, {0, 0, 255, 255}, "the new texture version is shown");

    images.back() = {2, 1, {0, 255, 0, 255, 0, 255, 0, 255}};
    auto& texture = frame.items[0].material.texture;
    texture.width = 2;
    // The whole picture was replaced, and its pixels with it, so the texture has to be pointed at
    // the new ones. The height stays 1.
    texture.rgba = images.back().rgba;
    texture.version = 3;
    const auto resized = Draw();
    stats = target->Stats();
    EXPECT_EQ(stats.textureUploads, 3u);
    EXPECT_EQ(stats.textureUploadsInPlace, 1u);
    ExpectColor(resized, 25, 25, {0, 255, 0, 255}, "a new size gets new storage");
}

TEST_F(GlRendererTest, MalformedMeshesAndTexturesDrawNothingWrong) {
    positions.push_back({{0, 0, 0}, {50, 0, 0}, {50, 50, 0}});
    indices.push_back({0, 1, 7, 0, 1});  // an index past the vertices and a partial triangle
    // Three vertices make index 7 invalid, which drops the first triangle, and the two indices
    // left over form none. Nothing remains to draw, so the count below is 1, for the textured
    // rectangle.
    Add({++nextId, 1, positions.back(), {}, {}, indices.back()}, GlShaderLibrary::kUnlitColor, {1, 0, 0, 1});
    auto& quad = Add(Rect(100, 0, 150, 50), GlShaderLibrary::kUnlitTexture, {0, 1, 0, 1});
    quad.material.texture = Texture({4, 4, {1, 2, 3}});  // fewer pixels than its size: drawn as white
    const auto image = Draw();
    ExpectColor(image, 40, 10, {0, 0, 0, 255}, "the bad triangle is dropped");
    ExpectColor(image, 125, 25, {0, 255, 0, 255}, "material colour times white");
    EXPECT_EQ(target->Stats().drawCalls, 1u);
}

namespace {

// A grey ground and a red marker above it (both opaque), two translucent overlay meshes between them and water
// after them, drawn both directly and with every overlay run going through its off-screen copy.
class CachedRunTest : public GlRendererTest {
  protected:
    void SetUp() override {
        GlRendererTest::SetUp();
        GlRenderer::Options options;
        // With no minimum, even these overlays of a few triangles go through the copy. The other
        // target keeps the default options and serves as the reference.
        options.cachedRunMinIndices = 0;
        cached = std::make_unique<OffscreenGlTarget>(kWidth, kHeight, options);
        // Tests address these items by index: 0 ground, 1 marker, 2 and 3 overlays, 4 water. The
        // overlays follow each other directly and so form one run. By height they lie at 0.5,
        // above the ground at 0 and below the marker at 1, so the depth test must keep them off
        // the marker.
        Add(Rect(0, 0, 200, 150, {0.5f, 0.5f, 0.5f, 1}), GlShaderLibrary::kUnlitColor);
        Add(Lifted(Rect(90, 60, 110, 80), 1.0f), GlShaderLibrary::kUnlitColor, {1, 0, 0, 1});
        Add(Lifted(OverlappingSquares(), 0.5f), GlShaderLibrary::kStencilOverlay, {0, 0, 1, 0.5f});
        Add(Lifted(Rect(40, 30, 160, 120), 0.5f), GlShaderLibrary::kStencilOverlay, {0, 1, 0, 0.5f});
        Add(Lifted(Rect(150, 0, 200, 50), 2.0f), GlShaderLibrary::kWater, {1, 1, 1, 0.5f});
    }
    void TearDown() override {
        cached.reset();
        GlRendererTest::TearDown();
    }

    RenderFrame::Mesh Lifted(RenderFrame::Mesh mesh, float z) {
        // Changes the positions stored last, which the mesh refers to. It therefore works just for
        // the mesh made immediately before, as when that is built in the argument.
        for (Vector3& p : positions.back()) p.z = z;
        return mesh;
    }

    // The cached picture matches the direct one; returns the cached target's draw calls.
    std::uint64_t DrawBothAndCompare(const char* step) {
        const auto direct = Draw();
        cached->Draw(frame);
        const auto copy = cached->ReadLastFrame();
        int worst = 0;
        for (std::size_t i = 0; i < direct.rgba.size(); ++i) {
            // The largest difference in any channel of any pixel, alpha included. The bytes are
            // subtracted as ints, so a negative difference does not wrap around.
            worst = std::max(worst, std::abs(direct.rgba[i] - copy.rgba[i]));
        }
        EXPECT_LE(worst, 2) << step;
        return cached->Stats().drawCalls;
    }

    std::unique_ptr<OffscreenGlTarget> cached;
};

}  // namespace

TEST_F(CachedRunTest, TheCopyLooksAsDrawnDirectlyAndRedrawsOnlyWhatChanged) {
    // Outside the run: ground, marker, water and the copy laid over the target.
    constexpr std::uint64_t kAround = 4;
    // The ground and the marker are drawn into the copy as well, for their depth: without it the
    // copy could not tell where the marker hides the overlays.
    constexpr std::uint64_t kDepthMeshes = 2;
    // 4 around the run, 2 for depth and 2 overlays make 8 draw calls. With nothing changed, the
    // finished copy is laid down again and 4 remain.
    EXPECT_EQ(DrawBothAndCompare("first frame"), kAround + kDepthMeshes + 2);
    const auto image = Draw();
    // Half blue over the grey of 128 gives (64, 64, 191). This point is below the green rectangle,
    // which starts at y = 30; at y = 50 half green on top halves that again and adds 128 to the
    // green: (32, 160, 96).
    ExpectColor(image, 65, 25, {64, 64, 191, 255}, "both blue squares, blended once over the ground");
    ExpectColor(image, 65, 50, {32, 160, 96, 255}, "green over blue over the ground");
    ExpectColor(image, 100, 70, {255, 0, 0, 255}, "the marker above the overlay stays untinted");
    EXPECT_EQ(DrawBothAndCompare("unchanged"), kAround);

    Add(Lifted(Rect(0, 100, 60, 150), 0.5f), GlShaderLibrary::kStencilOverlay, {1, 1, 0, 0.5f});
    std::swap(frame.items[4], frame.items[5]);  // the water stays after the overlays
    // Just the new overlay is drawn, on top of what the copy already holds, so neither the depth
    // meshes nor the two earlier overlays are repeated: 5 calls.
    EXPECT_EQ(DrawBothAndCompare("a mesh added at the end"), kAround + 1);

    // Each change affects something already in the copy, so it cannot be added to and is redrawn
    // in full: 4 + 2 + 3 overlays = 9 calls. The changes are applied in turn and stay in effect.
    // Raising a version counts as a change even when the data is the same.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"an overlay's colour", [&] { frame.items[2].material.color = {1, 0, 1, 0.5f}; }},
        {"an overlay's data", [&] { ++frame.items[3].mesh.version; }},
        {"the marker moved", [&] { frame.items[1].model = glm::translate(glm::mat4(1), glm::vec3(-40, 0, 0)); }},
        {"the camera moved", [&] { frame.cameras[0].view = glm::translate(glm::mat4(1), glm::vec3(5, 0, 0)); }},
    };
    for (const auto& change : changes) {
        change.apply();
        EXPECT_EQ(DrawBothAndCompare(change.what), kAround + kDepthMeshes + 3) << change.what;
        EXPECT_EQ(DrawBothAndCompare(change.what), kAround) << change.what << ", then unchanged";
    }
}

TEST_F(GlRendererTest, OverlayMeshesDrawInTheOrderTheyShowedIn) {
    Add(Rect(20, 20, 100, 100), GlShaderLibrary::kStencilOverlay, {1, 0, 0, 0.5f});
    // This draw makes the red mesh the first one shown; the order tested below depends on it.
    Draw();
    // Submitted first, but shown later: drawn over the red one.
    frame.items.insert(frame.items.begin(), frame.items.back());
    // A new mesh with its own id takes the place of the copied one, so the renderer sees it as
    // shown for the first time.
    frame.items[0].mesh = Rect(50, 20, 130, 100);
    frame.items[0].material.color = {0, 1, 0, 0.5f};
    // Red over black is 128; half green on top leaves (64, 128, 0). Drawn in the order submitted,
    // green would be below and the result (128, 64, 0), which is what the last check expects once
    // red has moved to the top.
    ExpectColor(Draw(), 75, 50, {64, 128, 0, 255}, "green over red");
    ExpectColor(Draw(), 75, 50, {64, 128, 0, 255}, "the order holds in the next frame");

    ++frame.items[1].mesh.version;  // the red mesh's data change: it shows anew, on top
    ExpectColor(Draw(), 75, 50, {128, 64, 0, 255}, "red over green");
}
