/*
 * Tests the on-screen icons, labels, scaling, sorting, outlines, fitted pictures and toggles of
 * pelmolib in a real engine scene, and the sound controller with a recording source. The fixture
 * makes icons whose selections all go into one list, picks, and templates from which the label
 * utilities build their objects. Time moves only when a test runs a frame, so waits and per-frame
 * updates are exact. Some components act when activated and others in a frame, which is why
 * certain checks come straight after a change and others after Frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pelmolib/FixScreenIcon.h"
#include "pelmolib/FixScreenObjectUtility.h"
#include "pelmolib/FixScreenText.h"
#include "pelmolib/FixedScreenController.h"
#include "pelmolib/FixedScreenObjectsSort.h"
#include "pelmolib/OutlineCreator.h"
#include "pelmolib/RawImageFit.h"
#include "pelmolib/SizeFixedText.h"
#include "pelmolib/SizeFixedUtility.h"
#include "pelmolib/SoundController.h"
#include "pelmolib/ToggleImage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/testing/RecordingAudioSource.h"
#include "support/LogCapture.h"
#include "support/TestPictures.h"

using namespace platform;
using namespace PelmoLib::Views;
using PelmoLib::Views::Utils::FixScreenObjectUtility;
using PelmoLib::Views::Utils::SizeFixedUtility;

namespace {

class ScreenMarkersTest : public ::testing::Test {
  protected:
    // The picture is assigned before the icon is activated, since an icon that starts without one
    // reports an error. Each selection adds the icon's pick string to picks, whichever icon it
    // came from.
    FixScreenIcon& NewIcon() {
        auto& rect = RectTransform::Create(engine.scene(), "icon");
        rect.sceneObject().SetActive(false);
        auto& icon = rect.sceneObject().AddComponent<FixScreenIcon>();
        icon.rawImgIcon = &RectTransform::Create(engine.scene(), "picture", &rect).sceneObject().AddComponent<RawImage>();
        rect.sceneObject().SetActive(true);
        icon.OnIconSeleted.Subscribe([this](SceneObject&, const std::string& pick) { picks.push_back(pick); });
        return icon;
    }
    // Calls the handler directly, so neither a hit test nor the icon's position plays a part. The
    // moment of the click is the engine's current time.
    void Click(FixScreenIcon& icon) {
        PointerEventData click;
        icon.OnPointerClick(click);
    }
    // A label template: the text and, behind it, the background.
    template <class Label>
    ObjectTemplate LabelTemplate() {
        // The background is created before the text, so it is the earlier sibling and lies behind.
        // The names "bg" and "text" are used by the label test to find the parts again. The
        // returned template captures the fixture and must not outlive it.
        return [this](Transform* parent) -> SceneObject& {
            auto& rect = RectTransform::Create(engine.scene(), "label", parent);
            rect.sceneObject().SetActive(false);
            auto& background = RectTransform::Create(engine.scene(), "bg", &rect).sceneObject().AddComponent<Image>();
            auto& text = RectTransform::Create(engine.scene(), "text", &rect).sceneObject().AddComponent<Text>();
            static_cast<RectTransform&>(text.transform()).SetSizeDelta({120, 30});
            auto& label = rect.sceneObject().AddComponent<Label>();
            // The two label classes name the same parts differently. The choice has to be made at
            // compile time, as each branch uses members that the other class doesn't have.
            if constexpr (std::is_same_v<Label, FixScreenText>) {
                label.txtSizeFixed = &text;
                label.imgBg = &background;
            } else {
                label.Txt_SizeFixed = &text;
                label.Img_Bg = &background;
            }
            rect.sceneObject().SetActive(true);
            return rect.sceneObject();
        };
    }
    // The component must sit on an object with a RectTransform, because the cast is not checked.
    static Vector2 SizeOf(const Component& component) {
        return static_cast<const RectTransform&>(component.transform()).rect().size();
    }
    void Frame(double seconds = 1.0 / 30) { engine.RunFrame(seconds); }

    Engine engine;
    std::vector<std::string> picks;
};

}  // namespace

TEST_F(ScreenMarkersTest, ADoubleClickSelectsWhenTheSecondClickComesWithinThreeQuartersOfASecond) {
    FixScreenIcon& quick = NewIcon();
    quick.selectType = FixScreenIcon::SelectType::DoubleClick;
    quick.SetPickString("quick");
    Click(quick);  // at 0.0 s
    Frame(0.5);
    Click(quick);  // at 0.5 s
    EXPECT_EQ(picks, std::vector<std::string>{"quick"});

    picks.clear();
    FixScreenIcon& slow = NewIcon();
    slow.selectType = FixScreenIcon::SelectType::DoubleClick;
    slow.SetPickString("slow");
    // The clock has already moved on by 0.5 s for the first icon, so the times below are taken
    // from here.
    const double start = engine.time().time;
    Click(slow);
    Frame(1.0);
    Click(slow);
    EXPECT_TRUE(picks.empty()) << "clicks 1 s apart";
    // The click that came too late counts as the first of a new pair. The third click follows it
    // by 0.3 s, within the limit, although 1.3 s have passed since the very first.
    Frame(0.3);
    Click(slow);
    EXPECT_EQ(picks, std::vector<std::string>{"slow"});
    EXPECT_DOUBLE_EQ(engine.time().time - start, 1.3);

    FixScreenIcon& none = NewIcon();
    none.selectType = FixScreenIcon::SelectType::None;
    Click(none);
    Click(none);
    // The one entry left is "slow" from above; two clicks on an icon of type None add nothing.
    EXPECT_EQ(picks.size(), 1u);
}

TEST_F(ScreenMarkersTest, AnIconTakesItsPictureFileAndItsSizeFromItAndAMissingFileClearsIt) {
    // The process id in the name keeps test runs that go on at the same time from sharing the
    // file.
    const auto file = std::filesystem::temp_directory_path() / ("fix-screen-icon-" + std::to_string(::getpid()) + ".png");
    const auto png = artest::RedOverBluePng(6, 4);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    FixScreenIcon& icon = NewIcon();
    icon.SetSizeScale(2);
    icon.SetIconFilePath(file.string());
    EXPECT_EQ(icon.IconTexture(), nullptr) << "the picture shows a frame later";
    Frame();
    Frame();
    ASSERT_NE(icon.IconTexture(), nullptr);
    EXPECT_TRUE(icon.rawImgIcon->sceneObject().activeSelf());
    // The file is 6 by 4 pixels and the scale is 2, which makes 12 by 8.
    EXPECT_EQ(SizeOf(icon), Vector2(12, 8));
    // A size set by hand is scaled too: 10 by 5 becomes 20 by 10.
    icon.SetSize(10, 5);
    EXPECT_EQ(SizeOf(icon), Vector2(20, 10));

    // The icon has a picture at this point, so this shows that a failed load removes the old one
    // and hides the picture object instead of leaving it in view.
    icon.SetIconFilePath((file.string() + ".missing"));
    Frame();
    EXPECT_EQ(icon.IconTexture(), nullptr);
    EXPECT_FALSE(icon.rawImgIcon->sceneObject().activeSelf());
    std::filesystem::remove(file);
}

TEST_F(ScreenMarkersTest, LabelsKeepTheirBackgroundAtTheTextsSizeAndAlignByTheirLayoutPosition) {
    // Both label families are put through the same checks, each built by its own utility from the
    // same values.
    for (bool screenFixed : {true, false}) {
        SceneObject& object = screenFixed
                                  ? FixScreenObjectUtility::CreateText(LabelTemplate<FixScreenText>(),
                                                                       {20, true, 0xFF0000FFu, 0x00000080u, 5, "Shelter", ""},
                                                                       nullptr, 1.5f)
                                  : SizeFixedUtility::CreateText(LabelTemplate<SizeFixedText>(),
                                                                 {20, true, 0xFF0000FFu, 0x00000080u, 5, "Shelter", ""},
                                                                 nullptr, 1.5f);
        Frame();
        auto& text = *object.transform().Find("text")->sceneObject().GetComponent<Text>();
        auto& background = *object.transform().Find("bg")->sceneObject().GetComponent<Image>();
        EXPECT_EQ(text.text, "Shelter");
        // The font size of 20 times the scale of 1.5.
        EXPECT_EQ(text.fontSize, 30);
        EXPECT_EQ(text.color, Color(1, 0, 0, 1));
        EXPECT_EQ(text.alignment, TextAnchor::MiddleRight);
        EXPECT_TRUE(background.enabled());
        EXPECT_EQ(SizeOf(background), Vector2(120, 30));
        // The pivot at the middle of the right edge goes with the right alignment: when the text
        // gets longer, the background grows to the left.
        EXPECT_EQ(static_cast<RectTransform&>(background.transform()).pivot(), Vector2(1, 0.5f));
        // Changes the text's size from outside, without telling the label, which has to notice it
        // in the next frame.
        static_cast<RectTransform&>(text.transform()).SetSizeDelta({200, 40});
        Frame();
        EXPECT_EQ(SizeOf(background), Vector2(200, 40)) << "the background follows the text";
    }
}

TEST_F(ScreenMarkersTest, LabelsAndIconsWithoutTheirPartsAreSetUpErrors) {
    // Both errors are announced first; the components below are added to active objects and have
    // none of their parts.
    testsupport::LogCapture::Current().ExpectError("Text is null");
    testsupport::LogCapture::Current().ExpectError("RawImage is null");
    RectTransform::Create(engine.scene(), "label").sceneObject().AddComponent<FixScreenText>();
    RectTransform::Create(engine.scene(), "icon").sceneObject().AddComponent<FixScreenIcon>();
    Frame();
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("Text is null"));
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("RawImage is null"));
    // An object without a label component and a null object are both answered with a null result.
    EXPECT_EQ(FixScreenObjectUtility::SetTextInfo(&engine.scene().CreateObject("plain"), {}, 1), nullptr);
    EXPECT_EQ(FixScreenObjectUtility::SetIconInfo(nullptr, {}, 1), nullptr);
}

TEST_F(ScreenMarkersTest, AControlledObjectKeepsItsApparentSizeAndFacesTheCamera) {
    auto& camera = engine.scene().CreateObject("camera").AddComponent<Camera>();
    camera.transform().SetPosition({0, 0, -10});
    auto& marker = engine.scene().CreateObject("marker");
    marker.transform().SetPosition({0, 0, 10});
    marker.transform().SetLocalScale({2, 2, 2});
    auto& controller = marker.AddComponent<FixedScreenController>();
    controller.targetCamera = &camera;
    Frame();
    // The scale of 2 measured at a distance of 10 gives 2 / 10 = 0.2. The camera at z = -10 is 20
    // away from the marker at z = 10, and so the scale becomes 0.2 x 20 = 4.
    EXPECT_FLOAT_EQ(controller.BaseScale(), 0.2f);
    EXPECT_FLOAT_EQ(marker.transform().localScale().x, 4.0f) << "twice as far as when measured";
    EXPECT_EQ(marker.transform().position(), Vector3(0, 0, 10));
    // The distance is now 40, so the scale is 0.2 x 40 = 8. The camera is also turned by 30
    // degrees, which shows that the straight distance counts and not the depth along the view:
    // that would be about 34.6 and give 6.9.
    camera.transform().SetPositionAndRotation({0, 0, -30}, Quaternion::Euler({0, 30, 0}));
    Frame();
    EXPECT_FLOAT_EQ(marker.transform().localScale().x, 8.0f);
    // The marker takes over the camera's rotation; it is not turned towards the camera's position.
    // The small tolerance allows for float rounding.
    EXPECT_NEAR(Quaternion::Angle(marker.transform().rotation(), camera.transform().rotation()), 0.0f, 1e-3f);

    auto& atOrigin = engine.scene().CreateObject("origin camera").AddComponent<Camera>();
    auto& other = engine.scene().CreateObject("other");
    // Camera and object both stand at the origin, so there is no distance to divide by and the
    // fixed base scale is used.
    other.AddComponent<FixedScreenController>().targetCamera = &atOrigin;
    Frame();
    EXPECT_FLOAT_EQ(other.GetComponent<FixedScreenController>()->BaseScale(), FixedScreenController::kFallbackBaseScale);
}

TEST_F(ScreenMarkersTest, NearerMarkersAreDrawnLast) {
    auto& camera = engine.scene().CreateObject("camera").AddComponent<Camera>();
    auto& root = engine.scene().CreateObject("markers");
    // The markers are created in an order that is sorted neither way, so the expected 10, 5, 1 can
    // only come from the sort. The camera stays at the origin, which makes z the distance.
    for (const auto& [name, distance] : std::vector<std::pair<std::string, float>>{{"5", 5}, {"10", 10}, {"1", 1}}) {
        auto& marker = engine.scene().CreateObject(name, &root.transform());
        marker.transform().SetPosition({0, 0, distance});
        marker.AddComponent<FixedScreenController>();
    }
    root.AddComponent<FixedScreenObjectsSort>().targetCamera = &camera;
    Frame();
    ASSERT_EQ(root.transform().childCount(), 3u);
    // Sibling order is drawing order: the farthest comes first and the nearest last, on top of the
    // others.
    EXPECT_EQ(root.transform().GetChild(0).sceneObject().name, "10");
    EXPECT_EQ(root.transform().GetChild(1).sceneObject().name, "5");
    EXPECT_EQ(root.transform().GetChild(2).sceneObject().name, "1");
}

TEST_F(ScreenMarkersTest, AQuadsOutlineGoesRoundItsBoundaryAndABrokenOneHasNone) {
    auto quad = std::make_shared<Mesh>();
    quad->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    // The two triangles share the edge between 0 and 2, which is therefore inside and left out.
    // Each remaining edge is stored as start to end, in the direction of the triangles.
    EXPECT_EQ(OutlineCreator::GetEdges(*quad), (std::map<int, int>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));
    auto broken = std::make_shared<Mesh>();
    broken->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 0}, {6, 5, 0}, {6, 6, 0}});
    // Vertex 0, where the walk starts, is on no triangle.
    broken->SetTriangles({3, 4, 5});

    auto& target = engine.scene().CreateObject("target");
    for (const auto& [name, mesh] : {std::pair{"quad", quad}, std::pair{"broken", broken}}) {
        auto& part = engine.scene().CreateObject(name, &target.transform());
        part.AddComponent<MeshFilter>().mesh = mesh;
        part.AddComponent<MeshRenderer>();
    }
    auto& holder = engine.scene().CreateObject("outlines");
    holder.SetActive(false);
    auto& outlines = holder.AddComponent<OutlineCreator>();
    outlines.targetObject = &target;
    outlines.lineWidth = 0.5f;
    outlines.isRenderMesh = false;
    // The fields must be set before this, because activation builds the outlines at once; no frame
    // is run before the checks.
    holder.SetActive(true);
    auto* quadLine = target.transform().Find("quad")->sceneObject().GetComponent<LineRenderer>();
    ASSERT_NE(quadLine, nullptr);
    // The first corner is not repeated at the end, since loop closes the line. The points are in
    // local space, so the outline moves with its object.
    EXPECT_EQ(quadLine->positions, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    EXPECT_TRUE(quadLine->loop);
    EXPECT_FALSE(quadLine->useWorldSpace);
    EXPECT_EQ(quadLine->startWidth, 0.5f);
    // The result of isRenderMesh = false: the outline remains and the mesh itself is no longer
    // drawn.
    EXPECT_FALSE(target.transform().Find("quad")->sceneObject().GetComponent<MeshRenderer>()->enabled());
    // The broken mesh still gets a line renderer, but one without points, and it doesn't keep the
    // quad from getting its outline.
    EXPECT_TRUE(target.transform().Find("broken")->sceneObject().GetComponent<LineRenderer>()->positions.empty());
}

TEST_F(ScreenMarkersTest, AFittedPictureTakesTheLargestSizeOfItsProportionsInItsBox) {
    auto& rect = RectTransform::Create(engine.scene(), "fit");
    rect.SetSizeDelta({100, 100});
    auto& fit = rect.sceneObject().AddComponent<RawImageFit>();
    auto wide = std::make_shared<Texture2D>(200, 100);
    fit.SetTexture(wide);
    // The box is the object's own 100 by 100. The width limits: 100 / 200 = 0.5, so the 200 by 100
    // picture becomes 100 by 50.
    EXPECT_EQ(rect.rect().size(), Vector2(100, 50));
    fit.SetFitSize(300, 100);
    // In a box of 300 by 100 the height limits: the smaller of 300 / 200 and 100 / 100 is 1, which
    // gives 200 by 100. The new box replaces the earlier one, not the fitted size.
    EXPECT_EQ(rect.rect().size(), Vector2(200, 100));
    // A null texture is ignored and the picture shown before stays.
    fit.SetTexture(nullptr);
    EXPECT_EQ(fit.texture, wide);
}

TEST_F(ScreenMarkersTest, TheOffPictureShowsExactlyWhileTheToggleIsOff) {
    auto& object = RectTransform::Create(engine.scene(), "toggle").sceneObject();
    auto& toggle = object.AddComponent<Toggle>();
    toggle.SetIsOn(true);
    auto& off = RectTransform::Create(engine.scene(), "off", &object.transform()).sceneObject().AddComponent<Image>();
    object.AddComponent<ToggleImage>().offGraphic = &off;
    // The first frame brings the off picture into line with the toggle's starting state. Later
    // changes act at once, so no frame is run after them.
    Frame();
    EXPECT_FALSE(off.enabled());
    toggle.SetIsOn(false);
    EXPECT_TRUE(off.enabled());
    toggle.SetIsOn(true);
    EXPECT_FALSE(off.enabled());
}

TEST(SoundControllerTest, PlaysTheClipOfItsKindOnceAndNothingWithoutOne) {
    auto source = std::make_shared<RecordingAudioSource>();
    // The controller's state is static and outlives the test. Initialize replaces the source and
    // the table of clips together.
    SoundController::Initialize(source, {{SoundController::AudioType::SE_BtnDef, {"sounds/click.wav"}}});
    SoundController::PlayOneShot(SoundController::AudioType::SE_BtnDef);
    // The table has no clip for None, so nothing reaches the source.
    SoundController::PlayOneShot(SoundController::AudioType::None);
    EXPECT_EQ(source->played, std::vector<std::string>{"sounds/click.wav"});
    // Detaches the recording source, which also keeps it from being used by later tests. The call
    // that follows must then be harmless, and the count stays at one.
    SoundController::Initialize(nullptr, {});
    SoundController::PlayOneShot(SoundController::AudioType::SE_BtnDef);
    EXPECT_EQ(source->played.size(), 1u);
}
