/*
 * Checks the small helpers that views share: colour decoding, texture fitting and decoding, camera
 * hit tests, canvas positions, event entries and mesh bounds. The tests share no state. Those that
 * need scene objects create an Engine of their own, build a minimal scene and compare the helper's
 * result with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pelmolib/CameraUtility.h"
#include "pelmolib/CanvasUtility.h"
#include "pelmolib/ColorUtility.h"
#include "pelmolib/EventTrggerUtility.h"
#include "pelmolib/SceneObjectUtility.h"
#include "pelmolib/TextureUtility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ui/PointerEventData.h"
#include "support/TestPictures.h"

using namespace platform;
using PelmoLib::Utils::ColorUtility;
using namespace PelmoLib::Views::Utils;

namespace {

// Compares with a small tolerance, since scaling a byte by 0.003921569 need not give exactly the
// same float as the expected constant.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

}  // namespace

TEST(ColorUtilityTest, RgbaValuesDecodeChannelByChannel) {
    ExpectColor(ColorUtility::GetRgbaColor(0xFF0000FFu), Color(1, 0, 0, 1));
    ExpectColor(ColorUtility::GetRgbaColor(0xFFFFFFFFu), Color(1, 1, 1, 1));
    ExpectColor(ColorUtility::GetRgbaColor(0x00000000u), Color(0, 0, 0, 0));
    // Red is the highest byte and alpha the lowest: 00, FF, 00, 80 gives full green and an alpha
    // of 128 * 0.003921569, about 0.502.
    ExpectColor(ColorUtility::GetRgbaColor(0x00FF0080u), Color(0, 1, 0, 128 * 0.003921569f));
}

TEST(ColorUtilityTest, HtmlColoursOfEveryFormParseAndOthersDoNot) {
    // An expected nullopt marks text that must be refused.
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Short forms double each digit, so the 8 in "#0F08" becomes 0x88, which is 136. Without an
    // alpha part the colour is opaque. Names match in any case but take no "#", and hex digits
    // need one.
    const Case cases[] = {
        {"#F00", Color(1, 0, 0, 1)},
        {"#0F08", Color(0, 1, 0, 136 * 0.003921569f)},
        {"#0000ff", Color(0, 0, 1, 1)},
        {"#FF000080", Color(1, 0, 0, 128 * 0.003921569f)},
        {"red", Color(1, 0, 0, 1)},
        {"White", Color(1, 1, 1, 1)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#red", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"FF0000", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ColorUtility::TryParseHtmlString(c.text);
        // ASSERT leaves the test on a mismatch, because the next line reads both optionals once
        // the parsed one has a value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) ExpectColor(*parsed, *c.expected);
    }
}

TEST(TextureUtilityTest, FitSizeKeepsTheAspectInsideTheBox) {
    const Texture2D texture(200, 100);
    float width = 0, height = 0;
    // The smaller of the two ratios wins: 100/200 = 0.5 against 100/100 = 1, so the picture
    // becomes 100 by 50. The results come back through the last two arguments.
    TextureUtility::FitSize(texture, 100, 100, width, height);
    EXPECT_FLOAT_EQ(width, 100);
    EXPECT_FLOAT_EQ(height, 50);
    // Here the height limits: min(300/200, 100/100) = 1, so the width stays at 200 and does not
    // fill the box.
    TextureUtility::FitSize(texture, 300, 100, width, height);
    EXPECT_FLOAT_EQ(width, 200);
    EXPECT_FLOAT_EQ(height, 100);
}

TEST(TextureUtilityTest, DecodedPicturesKeepTheirTopRowAtTheTop) {
    const auto texture = TextureUtility::ConvertByteToTexture(artest::RedOverBluePng(), false, TextureWrapMode::Clamp);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 1);
    EXPECT_EQ(texture->height(), 2);
    // Texture rows count from the bottom while PNG rows count from the top, so the red first row
    // of the file must land at y = 1. Decoding without the flip would swap the two colours.
    EXPECT_EQ(texture->GetPixel(0, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture->GetPixel(0, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(texture->wrapMode, TextureWrapMode::Clamp);
    EXPECT_FALSE(texture->mipmaps);

    const std::vector<std::uint8_t> notAPicture{'<', 'h', 't', 'm', 'l', '>'};
    // Bytes that do not decode give a null texture and no exception, so callers have to test the
    // result.
    EXPECT_EQ(TextureUtility::ConvertByteToTexture(notAPicture, true, TextureWrapMode::Repeat), nullptr);
}

TEST(CameraUtilityTest, ScreenPointsInsideTheRectangleIncludeOnlyTheLowerAndLeftEdges) {
    Engine engine;
    engine.screen().SetSize(200, 100);
    auto& camera = engine.scene().CreateObject("camera").AddComponent<Camera>();
    // The rectangle is a fraction of the screen: the right half of 200 by 100 covers x from 100 up
    // to 200 and y from 0 up to 100. The upper limits are excluded, so a point on the border
    // between two adjoining cameras belongs to just one.
    camera.rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_TRUE(CameraUtility::CheckInRectByScreenPosition(camera, {100, 0, 0}));
    EXPECT_TRUE(CameraUtility::CheckInRectByScreenPosition(camera, {199, 99, 0}));
    EXPECT_FALSE(CameraUtility::CheckInRectByScreenPosition(camera, {99, 50, 0}));
    EXPECT_FALSE(CameraUtility::CheckInRectByScreenPosition(camera, {200, 50, 0}));
    EXPECT_FALSE(CameraUtility::CheckInRectByScreenPosition(camera, {150, 100, 0}));
}

TEST(CanvasUtilityTest, WithoutACanvasCameraTheSourceIsAWorldPoint) {
    Engine engine;
    RectTransform& canvasRect = RectTransform::Create(engine.scene(), "canvas");
    Canvas& canvas = canvasRect.sceneObject().AddComponent<Canvas>();
    RectTransform& box = RectTransform::Create(engine.scene(), "box", &canvasRect);
    box.SetPosition({10, 20, 0});
    // Without a canvas the answer is zero, whatever the point.
    EXPECT_EQ(CanvasUtility::GetLocalPosition(box, {15, 18, 0}, nullptr), Vector3::zero());
    // The canvas has no camera assigned, so the point is used as it stands: (15 - 10, 18 - 20) =
    // (5, -2) relative to the box.
    EXPECT_EQ(CanvasUtility::GetLocalPosition(box, {15, 18, 0}, &canvas), Vector3(5, -2, 0));
    EXPECT_EQ(CanvasUtility::GetLocalPositionFromScreenOverlay(box, {15, 18, 0}), Vector3(5, -2, 0));
}

TEST(EventTrggerUtilityTest, EntriesCallBackAndRemovingThemTakesTheTriggerAway) {
    Engine engine;
    SceneObject& button = engine.scene().CreateObject("button");
    EventTrigger& trigger = EventTrggerUtility::AddEventTrgger(button);
    int clicks = 0, downs = 0;
    EventTrggerUtility::AddEntry(trigger, EventTriggerType::PointerClick, [&](BaseEventData&) { ++clicks; });
    EventTrggerUtility::AddEntry(trigger, EventTriggerType::PointerDown, [&](BaseEventData&) { ++downs; });
    PointerEventData data;
    trigger.OnPointerClick(data);
    trigger.OnPointerDown(data);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);

    // The click entry stops answering at once, but the trigger component lives on until a frame
    // has run. That is why the reference is still usable below and the down entry still counts.
    EventTrggerUtility::RemoveEntry(button, EventTriggerType::PointerClick);
    trigger.OnPointerClick(data);
    trigger.OnPointerDown(data);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 2);
    engine.RunFrame(0.1);
    // The trigger is gone after the frame, so it is looked up through the button and the old
    // reference is no longer touched.
    EXPECT_EQ(button.GetComponent<EventTrigger>(), nullptr);
}

TEST(SceneObjectUtilityTest, BoundsTakeInEveryDrawingDescendant) {
    Engine engine;
    SceneObject& root = engine.scene().CreateObject("root");
    auto addQuad = [&](const char* name, Transform* parent, Vector3 at) -> SceneObject& {
        SceneObject& object = engine.scene().CreateObject(name, parent);
        object.transform().SetPosition(at);
        auto mesh = std::make_shared<Mesh>();
        // Three corners are enough, as only the extent matters: one unit along x and one along z,
        // with no height.
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        object.AddComponent<MeshFilter>().mesh = mesh;
        object.AddComponent<MeshRenderer>();
        return object;
    };
    SceneObject& group = engine.scene().CreateObject("group", &root.transform());
    addQuad("a", &group.transform(), {10, 0, 0});
    addQuad("b", &group.transform(), {-5, 2, 3});

    // The drawing objects sit two levels below the root, so a search of direct children would miss
    // them. They span (10, 0, 0) to (11, 0, 1) and (-5, 2, 3) to (-4, 2, 4), and the union gives
    // the corners below.
    const Bounds bounds = SceneObjectUtility::GetBoundsRecursion(root);
    EXPECT_EQ(bounds.min(), Vector3(-5, 0, 0));
    EXPECT_EQ(bounds.max(), Vector3(11, 2, 4));
    // With nothing drawn the result is a box of zero size, not an error.
    EXPECT_EQ(SceneObjectUtility::GetBoundsRecursion(engine.scene().CreateObject("empty")).size(), Vector3::zero());
}
