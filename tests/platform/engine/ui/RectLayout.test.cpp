/*
 * Checks where UI rectangles end up through anchors and pivots, canvas scaling, aspect fitting and
 * horizontal rows, and what the render list makes of them. The fixture gives each test a fresh
 * engine with an 800 x 600 screen and an overlay canvas, so world corners read as screen pixels
 * from the lower left. A test builds rectangles, sets their properties, brings the layout up to
 * date where needed, by an engine frame or the component's own update method, and compares corners
 * or sizes. Several case tables reuse the same objects, so a case can depend on the state left by
 * the one before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ProportionFitter.h"
#include "platform/engine/ui/UiRenderList.h"

using namespace platform;

namespace {

class RectLayoutTest : public uitest::UiFixture {};

// Compares only the lower left (index 0) and upper right (index 2) corners, which pin down a
// rectangle that is not rotated. The checks are non-fatal and print the object's name, so a loop
// over many rectangles goes on and still tells which one is off.
void ExpectCorners(const RectTransform& rect, Vector2 lowerLeft, Vector2 upperRight) {
    const auto corners = rect.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, lowerLeft.x, 1e-3f) << rect.sceneObject().name;
    EXPECT_NEAR(corners[0].y, lowerLeft.y, 1e-3f) << rect.sceneObject().name;
    EXPECT_NEAR(corners[2].x, upperRight.x, 1e-3f) << rect.sceneObject().name;
    EXPECT_NEAR(corners[2].y, upperRight.y, 1e-3f) << rect.sceneObject().name;
}

}  // namespace

TEST_F(RectLayoutTest, OverlayCanvasCoversTheScreenInPixels) {
    ExpectCorners(*canvasRect, {0, 0}, {800, 600});
    // The first check holds before any frame has run; after the resize a frame comes first, so
    // that the canvas can take up the new screen size.
    engine.screen().SetSize(400, 300);
    engine.RunFrame(0.02);
    ExpectCorners(*canvasRect, {0, 0}, {400, 300});
}

TEST_F(RectLayoutTest, AnchorsAndPivotsPlaceNestedRects) {
    // A panel stretched over the canvas with 10 px margins, pivot in its upper right corner.
    RectTransform& panel = RectTransform::Create(scene, "panel", canvasRect);
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetPivot({1, 1});
    // Between stretched anchors the size delta is added to the span of the anchors, so -20 gives
    // 800 - 20 = 780 by 600 - 20 = 580.
    panel.SetSizeDelta({-20, -20});
    // The anchored position places the pivot, here the upper right corner, relative to the upper
    // right anchor: (800 - 10, 600 - 10) = (790, 590). Taking off the size leads back to (10, 10).
    panel.SetAnchoredPosition({-10, -10});
    ExpectCorners(panel, {10, 10}, {790, 590});
    // Each offset runs from an anchor to the corner on its side: 10 - 0 at the lower left, 790 -
    // 800 = -10 at the upper right.
    EXPECT_EQ(panel.offsetMin(), Vector2(10, 10));
    EXPECT_EQ(panel.offsetMax(), Vector2(-10, -10));

    // Anchors are fractions of the panel, which spans 10 to 790 by 10 to 590, while the expected
    // corners are canvas pixels. For topBand the lower edge is 10 + 0.75 * 580 = 445. For bar the
    // width is 780 - 10 = 770 and the pivot sits at x = 790 - 5 = 785, so it runs from 15 to 785;
    // its middle is at y = 10 + 30 = 40, which gives 20 to 60.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 lowerLeft, upperRight;
    };
    const Case cases[] = {
        // Fixed size at the panel's centre, pivot in the centre.
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275}, {450, 325}},
        // Pivot in the lower left corner at the upper left anchor.
        {"upperLeft", {0, 1}, {0, 1}, {0, 0}, {5, -40}, {30, 20}, {15, 550}, {45, 570}},
        // Stretched across the top quarter, pivot on top.
        {"topBand", {0, 0.75f}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}, {10, 445}, {790, 590}},
        // Stretched horizontally with offsets, 40 high, pivot in the right edge's middle.
        {"bar", {0, 0}, {1, 0}, {1, 0.5f}, {-5, 30}, {-10, 40}, {15, 20}, {785, 60}},
    };
    for (const Case& c : cases) {
        // The case's name becomes the object's name, by which the checks after the loop find the
        // child under the panel.
        RectTransform& child = RectTransform::Create(scene, c.name, &panel);
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);
        ExpectCorners(child, c.lowerLeft, c.upperRight);
        EXPECT_EQ(child.anchoredPosition(), c.anchoredPosition) << c.name;
    }

    // Growing the panel moves and stretches the children with it; their anchored positions stay.
    panel.SetOffsetMin({110, 10});
    // Only the panel's left edge has moved, from 10 to 110. The band is stretched between the side
    // anchors and follows that edge, while its height stays.
    ExpectCorners(*canvasRect->Find("panel/topBand")->sceneObject().GetComponent<RectTransform>(), {110, 445},
                  {790, 590});
    // The panel is now 680 wide, so the centre anchor goes from 400 to 110 + 680 / 2 = 450, and
    // the fixed 100 px width moves along unstretched.
    ExpectCorners(static_cast<RectTransform&>(*canvasRect->Find("panel/centre")), {400, 275}, {500, 325});
    EXPECT_EQ(static_cast<RectTransform&>(*canvasRect->Find("panel/upperLeft")).anchoredPosition(), Vector2(5, -40));
}

TEST_F(RectLayoutTest, ScalerFitsTheReferenceResolutionToTheScreen) {
    // A match of 0.5 expects sqrt(2 * 1) = 1.414, the geometric mean of the two ratios and not
    // their average of 1.5. Expand expects the smaller ratio and Shrink the larger.
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    // Screen 800 x 600 against a reference of 400 x 600: 2 by width, 1 by height.
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.41421356f},
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2.0f},
    };
    CanvasScaler& scaler = canvasRect->sceneObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {400, 600};
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        // Recomputes the scale and the canvas's rectangle at once, so that each case is measured
        // without running a frame.
        canvas->UpdateRootRect();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // The canvas keeps covering the screen; its own units shrink by the scale.
        EXPECT_NEAR(canvasRect->rect().width, 800 / c.scale, 1e-3f);
        // Corners are in pixels and rect() is in canvas units: at a scale of 2 the canvas is 400
        // units wide, yet its corners still span 800 pixels.
        ExpectCorners(*canvasRect, {0, 0}, {800, 600});
    }
    // A 100-unit box at the lower left is 200 pixels wide when matching the width.
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler.matchWidthOrHeight = 0.0f;
    canvas->UpdateRootRect();
    ExpectCorners(Box("box", *canvasRect, {0, 0}, {100, 100}), {0, 0}, {200, 200});
}

TEST_F(RectLayoutTest, ProportionFitterModes) {
    RectTransform& parent = Box("parent", *canvasRect, {0, 0}, {400, 200});
    RectTransform& child = RectTransform::Create(scene, "child", &parent);
    child.SetSizeDelta({100, 100});
    ProportionFitter& fitter = child.sceneObject().AddComponent<ProportionFitter>();
    struct Case {
        ProportionFitter::AspectMode mode;
        float ratio;
        Vector2 size;
    };
    // The cases run on one child, and their order matters. The first keeps the width of 100 and
    // sets the height to 100 / 0.5 = 200; the second starts from that height and sets the width to
    // 200 * 0.6 = 120. The last three go by the 400 x 200 parent: the largest shape that fits
    // inside it (200 x 200, then 400 x 100), and the smallest that covers it (400 x 400).
    const Case cases[] = {
        {ProportionFitter::AspectMode::WidthControlsHeight, 0.5f, {100, 200}},
        {ProportionFitter::AspectMode::HeightControlsWidth, 0.6f, {120, 200}},
        {ProportionFitter::AspectMode::FitInParent, 1.0f, {200, 200}},
        {ProportionFitter::AspectMode::FitInParent, 4.0f, {400, 100}},
        {ProportionFitter::AspectMode::EnvelopeParent, 1.0f, {400, 400}},
    };
    for (const Case& c : cases) {
        fitter.aspectMode = c.mode;
        fitter.aspectRatio = c.ratio;
        fitter.UpdateRect();
        EXPECT_NEAR(child.rect().width, c.size.x, 1e-3f) << static_cast<int>(c.mode) << " " << c.ratio;
        EXPECT_NEAR(child.rect().height, c.size.y, 1e-3f) << static_cast<int>(c.mode) << " " << c.ratio;
    }
}

TEST_F(RectLayoutTest, HorizontalLayoutSharesTheRowAndAlignsFixedChildren) {
    RectTransform& row = Box("row", *canvasRect, {0, 0}, {340, 60});
    HorizontalLayoutGroup& layout = row.sceneObject().AddComponent<HorizontalLayoutGroup>();
    // The first two values come off the width and the last two off the height, leaving 320 by 50
    // for the children.
    layout.padding = {10, 10, 5, 5};
    layout.spacing = 20;
    for (const char* name : {"a", "b", "c"}) {
        RectTransform::Create(scene, name, &row).SetSizeDelta({20, 20});
    }
    // An inactive child must take neither a share nor a gap; counted in, it would cut each share
    // to (320 - 60) / 4 = 65.
    RectTransform::Create(scene, "hidden", &row).sceneObject().SetActive(false);
    layout.SetLayout();
    // (340 - 20 padding - 40 spacing) / 3 = 93.33 each, full padded height.
    const auto& a = static_cast<RectTransform&>(*row.Find("a"));
    // The references stay good for the second half of the test, where the same children are laid
    // out again. The third child starts at 10 + 2 * (93.333 + 20) = 236.667.
    const auto& c = static_cast<RectTransform&>(*row.Find("c"));
    ExpectCorners(a, {10, 5}, {103.333f, 55});
    ExpectCorners(c, {236.667f, 5}, {330, 55});

    for (const char* name : {"a", "b", "c"}) {
        // The first pass has stretched the children to 93.33 x 50. With the group no longer
        // controlling their size, that would be kept, so the fixed size has to be put back first.
        static_cast<RectTransform&>(*row.Find(name)).SetSizeDelta({20, 20});
    }
    layout.childControlWidth = layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.SetLayout();
    // Three 20 px children and two gaps: 100 px centred in 320.
    ExpectCorners(a, {120, 20}, {140, 40});
    // The first child starts at 10 + (320 - 100) / 2 = 120 and the third two steps of 40 further
    // on; vertically, 5 + (50 - 20) / 2 = 20.
    ExpectCorners(c, {200, 20}, {220, 40});
}

// Pictures that keep their shape take the width their given height asks for; a row too short for them shrinks only
// their widths, as it does for any child.
TEST_F(RectLayoutTest, HorizontalLayoutCanKeepThePicturesShape) {
    RectTransform& row = Box("row", *canvasRect, {0, 0}, {400, 60});
    HorizontalLayoutGroup& layout = row.sceneObject().AddComponent<HorizontalLayoutGroup>();
    layout.padding = {10, 10, 10, 10};
    layout.spacing = 10;
    // Without this the 250 px left over in the row would be shared out, and the widths would no
    // longer show the pictures' shapes.
    layout.childForceExpandWidth = false;
    layout.childKeepAspect = true;
    const Vector2 pictures[] = {{80, 80}, {160, 80}};
    const char* names[] = {"square", "wide"};
    for (int i = 0; i < 2; ++i) {
        auto& image = RectTransform::Create(scene, names[i], &row).sceneObject().AddComponent<Image>();
        image.sprite = Sprite::Create(std::make_shared<Texture2D>(static_cast<int>(pictures[i].x),
                                                                  static_cast<int>(pictures[i].y)));
    }
    layout.SetLayout();
    const auto& square = static_cast<RectTransform&>(*row.Find("square"));
    const auto& wide = static_cast<RectTransform&>(*row.Find("wide"));
    // 40 high: 40 and 80 wide, from the left padding, 10 apart.
    ExpectCorners(square, {10, 10}, {50, 50});
    ExpectCorners(wide, {60, 10}, {140, 50});

    // The pictures ask for 40 + 10 + 80 = 130, but the row now has only 80 inside its padding, so
    // they have to shrink.
    row.SetSizeDelta({100, 60});
    layout.SetLayout();
    // 80 wide inside the padding, less the gap: 70 shared 1 : 2.
    EXPECT_NEAR(square.rect().width, 70.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(wide.rect().width, 140.0f / 3.0f, 1e-3f);
    // The height is still the full 40, so the wide picture ends up at 46.67 x 40 and is no longer
    // 2 : 1.
    EXPECT_NEAR(wide.rect().height, 40.0f, 1e-3f);
}

// A row keeps up with every change, frame by frame, as one laid out every frame does: the reference row's group is
// switched off and laid out by hand once a frame.
TEST_F(RectLayoutTest, HorizontalLayoutFollowsEveryChangeAsARowLaidOutEveryFrame) {
    // Plain pointers to objects that the scene owns. The vector keeps the order of creation, so
    // after the sibling order changes children[i] need not be the row's child i, and the child
    // added later is not in it.
    struct Row {
        RectTransform* rect;
        HorizontalLayoutGroup* layout;
        std::vector<RectTransform*> children;
        Image& ImageOf(std::size_t i) const { return *children[i]->sceneObject().GetComponent<Image>(); }
    };
    // All pictures are 20 high, so the width alone sets the shape: 20 is square, 60 is 3 : 1. Each
    // call makes a new sprite, so the two rows never share one.
    const auto picture = [](int width) { return Sprite::Create(std::make_shared<Texture2D>(width, 20)); };
    const auto makeRow = [&](const char* name, float bottom) {
        // The rows stand at different heights on the canvas. That does not disturb the comparison,
        // which uses local rectangles and anchored positions and no world corners.
        Row row{&Box(name, *canvasRect, {0, bottom}, {400, 60}), nullptr, {}};
        row.layout = &row.rect->sceneObject().AddComponent<HorizontalLayoutGroup>();
        row.layout->spacing = 10;
        row.layout->childForceExpandWidth = false;
        row.layout->childKeepAspect = true;
        for (const char* child : {"a", "b", "c"}) {
            row.children.push_back(&RectTransform::Create(scene, child, row.rect));
            row.children.back()->sceneObject().AddComponent<Image>().sprite = picture(20);
        }
        return row;
    };
    Row tested = makeRow("tested", 0);
    Row reference = makeRow("reference", 100);
    reference.layout->SetEnabled(false);
    // The changes pile up: nothing is reset between cases, and "a child shown" only means
    // something after "a child hidden". A case put in the middle therefore alters the starting
    // point of those that follow.
    const struct {
        const char* change;
        std::function<void(Row&)> apply;
    } cases[] = {
        {"the row's size", [](Row& row) { row.rect->SetSizeDelta(Vector2(300, 40)); }},
        {"the padding", [](Row& row) { row.layout->padding.top = 5; }},
        {"the spacing", [](Row& row) { row.layout->spacing = 4; }},
        {"the alignment", [](Row& row) { row.layout->childAlignment = TextAnchor::MiddleRight; }},
        {"a child's picture", [&](Row& row) { row.ImageOf(1).sprite = picture(60); }},
        {"a picture swapped in", [&](Row& row) { row.ImageOf(0).overrideSprite = picture(40); }},
        {"a picture switched off", [](Row& row) { row.ImageOf(2).SetEnabled(false); }},
        {"the width shared out", [](Row& row) { row.layout->childForceExpandWidth = true; }},
        {"a child hidden", [](Row& row) { row.children[0]->sceneObject().SetActive(false); }},
        {"a child shown", [](Row& row) { row.children[0]->sceneObject().SetActive(true); }},
        {"the children's order", [](Row& row) { row.children[2]->SetSiblingIndex(0); }},
        {"a child added", [&](Row& row) { RectTransform::Create(scene, "d", row.rect).SetSizeDelta(Vector2(30, 30)); }},
        {"a child moved", [](Row& row) { row.children[1]->SetAnchoredPosition(Vector2(3, -3)); }},
        {"a child resized", [](Row& row) { row.children[1]->SetSizeDelta(Vector2(1, 1)); }},
        {"a child's pivot", [](Row& row) { row.children[1]->SetPivot(Vector2(0, 0)); }},
    };
    for (const auto& c : cases) {
        c.apply(tested);
        c.apply(reference);
        // The first frame must already show the change; the other two catch a row that drifts or
        // falls back once nothing changes any more.
        for (int frame = 1; frame <= 3; ++frame) {
            engine.RunFrame(0.02);
            reference.layout->SetLayout();
            // Fatal, because the loop below uses one index for both rows and would run past the
            // end of the shorter one.
            ASSERT_EQ(tested.rect->childCount(), reference.rect->childCount());
            for (std::size_t i = 0; i < tested.rect->childCount(); ++i) {
                const auto& child = static_cast<const RectTransform&>(tested.rect->GetChild(i));
                const auto& twin = static_cast<const RectTransform&>(reference.rect->GetChild(i));
                // Exact equality is meant: both rows go through the same arithmetic with the same
                // inputs, so even a rounding difference would show that the tested row was laid
                // out from something else.
                EXPECT_EQ(child.rect(), twin.rect()) << c.change << ", frame " << frame << ", child " << i;
                EXPECT_EQ(child.anchoredPosition(), twin.anchoredPosition())
                    << c.change << ", frame " << frame << ", child " << i;
            }
        }
    }
}

TEST_F(RectLayoutTest, RenderListGivesScreenCornersInDrawOrder) {
    SceneObject& cameraObject = scene.CreateObject("uiCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 3;
    // The camera draws into the lower half of the screen only, so its canvas covers 800 x 300
    // pixels.
    camera.rect = {0, 0, 1, 0.5f};
    RectTransform& cameraCanvasRect = RectTransform::Create(scene, "cameraCanvas");
    Canvas& cameraCanvas = cameraCanvasRect.sceneObject().AddComponent<Canvas>();
    cameraCanvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    cameraCanvas.worldCamera = &camera;
    cameraCanvas.planeDistance = 10;
    Box("lower", cameraCanvasRect, {0, 0}, {100, 50}).sceneObject().AddComponent<Image>();

    // Expected order: the camera's canvas, then this one with 1, then topCanvas with 5. It is not
    // the order of creation, since the fixture made this canvas first.
    canvas->sortingOrder = 1;
    Box("back", *canvasRect, {0, 0}, {800, 600}).sceneObject().AddComponent<Image>().color = Color::red();
    Box("front", *canvasRect, {50, 60}, {10, 20}).sceneObject().AddComponent<Image>();
    // A rectangle without a graphic must not become an item, so the batch of this canvas holds two
    // items and not three.
    Box("bare", *canvasRect, {0, 0}, {10, 10});
    RectTransform& topCanvasRect = RectTransform::Create(scene, "topCanvas");
    topCanvasRect.sceneObject().AddComponent<Canvas>().sortingOrder = 5;
    Box("top", topCanvasRect, {1, 2}, {3, 4}).sceneObject().AddComponent<Image>();

    const auto batches = UiRenderList::Collect(scene);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].camera, &camera);
    EXPECT_EQ(batches[0].pixelRect, Rect(0, 0, 800, 300));
    ASSERT_EQ(batches[0].items.size(), 1u);
    // One canvas unit is one pixel here too, although the camera sees only 6 world units over 300
    // pixels. These corners pass through the camera's projection, hence a tolerance where the
    // overlay canvas is compared exactly.
    EXPECT_NEAR(batches[0].items[0].corners[2].x, 100, 1e-2f);
    EXPECT_NEAR(batches[0].items[0].corners[2].y, 50, 1e-2f);

    EXPECT_EQ(batches[1].canvas, canvas);
    ASSERT_EQ(batches[1].items.size(), 2u);
    EXPECT_EQ(batches[1].items[0].color, Color::red());
    EXPECT_EQ(batches[1].items[1].corners[0], Vector2(50, 60));
    EXPECT_EQ(batches[1].items[1].corners[2], Vector2(60, 80));
    EXPECT_EQ(batches[1].items[1].pixelSize, Vector2(10, 20));
    // The size of this batch is not asserted first; at() throws on an empty list, which fails the
    // test and reads nothing out of range.
    EXPECT_EQ(batches[2].items.at(0).graphic->sceneObject().name, "top");
}
