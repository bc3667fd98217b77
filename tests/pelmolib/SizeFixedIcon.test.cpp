/*
 * Exercises an icon component that shows a texture, or a picture loaded from a file path, at a
 * scale of its own. The fixture builds each icon with a child picture object and hands it a fake
 * web service. The engine's render callback pumps that fake, so a load started by SetIconFilePath
 * can finish only once a test runs frames. The same template function serves NewIcon and
 * SizeFixedUtility::CreateIcon, so both routes yield identically wired icons.
 */
#include "pelmolib/SizeFixedIcon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pelmolib/SizeFixedUtility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/PointerEventData.h"
#include "support/FakeWebRequests.h"
#include "support/LogCapture.h"
#include "support/TestPictures.h"

using namespace platform;
using PelmoLib::Views::SizeFixedBase;
using PelmoLib::Views::SizeFixedIcon;
using PelmoLib::Views::Utils::SizeFixedUtility;

namespace {

class SizeFixedIconTest : public ::testing::Test {
  protected:
    SizeFixedIconTest() {
        // Nothing else here calls Update on the fake. Without this callback every request would
        // stay pending and the loading tests would never see a texture.
        engine.SetRenderCallback([this] { web->Update(); });
        template_ = [this](Transform* parent) -> SceneObject& {
            RectTransform& rect = RectTransform::Create(engine.scene(), "icon", parent);
            // Kept inactive while the component is added, so its start-up checks do not run before
            // the picture and web service are assigned. An icon added to an active object without
            // a picture logs an error, as MissingReferencesAreSetUpErrors shows.
            rect.sceneObject().SetActive(false);
            RectTransform& picture = RectTransform::Create(engine.scene(), "picture", &rect);
            auto& icon = rect.sceneObject().AddComponent<SizeFixedIcon>();
            icon.RawImg_Icon = &picture.sceneObject().AddComponent<RawImage>();
            icon.webRequests = web;
            // Activation has to come last, once both references are in place.
            rect.sceneObject().SetActive(true);
            return rect.sceneObject();
        };
    }

    SizeFixedIcon& NewIcon() { return *template_(nullptr).GetComponent<SizeFixedIcon>(); }
    static SceneObject& Picture(SizeFixedIcon& icon) { return icon.RawImg_Icon->sceneObject(); }

    Engine engine;
    std::shared_ptr<artest::FakeWebRequests> web = std::make_shared<artest::FakeWebRequests>();
    ObjectTemplate template_;
};

}  // namespace

TEST_F(SizeFixedIconTest, LayoutPositionsSetThePivotAndOthersLeaveIt) {
    SizeFixedIcon& icon = NewIcon();
    // Positions run row by row from the top left: x is (i % 3) / 2 and y is 1 - (i / 3) / 2 with
    // whole-number row and column. Position 5 is row 1, column 2, giving (1, 0.5).
    const Vector2 expected[] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
    for (int layoutPos = 0; layoutPos < 9; ++layoutPos) {
        icon.SetLayoutPosition(layoutPos);
        EXPECT_EQ(icon.rectTrans->pivot(), expected[layoutPos]) << layoutPos;
    }
    // The loop ends at position 8 with pivot (1, 0), so values on either side of 0 to 8 must leave
    // exactly that pivot behind.
    icon.SetLayoutPosition(9);
    EXPECT_EQ(icon.rectTrans->pivot(), Vector2(1, 0));
    icon.SetLayoutPosition(-1);
    EXPECT_EQ(icon.rectTrans->pivot(), Vector2(1, 0));
}

TEST_F(SizeFixedIconTest, MissingReferencesAreSetUpErrors) {
    testsupport::LogCapture::Current().ExpectError("RectTransform is null");
    testsupport::LogCapture::Current().ExpectError("RawImage is null");
    // A plain object has no RectTransform, which the base class reports. The next object has one
    // but no picture, which the icon reports.
    engine.scene().CreateObject("plain").AddComponent<SizeFixedBase>();
    RectTransform::Create(engine.scene(), "no picture").sceneObject().AddComponent<SizeFixedIcon>();
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("RectTransform is null"));
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("RawImage is null"));
}

TEST_F(SizeFixedIconTest, ATextureShowsThePictureAtTheIconScaleAndClearingHidesIt) {
    SizeFixedIcon& icon = NewIcon();
    EXPECT_FALSE(Picture(icon).activeSelf());
    icon.SetSizeScale(2);
    // With no texture shown, the scale is only remembered. It reaches the transform when
    // SetIconTexture shows the picture.
    EXPECT_EQ(icon.transform().localScale(), Vector3::one());

    auto shared = std::make_shared<Texture2D>(4, 4);
    icon.SetIconTexture(shared);
    EXPECT_TRUE(Picture(icon).activeSelf());
    EXPECT_EQ(icon.transform().localScale(), Vector3(2, 2, 2));
    // The rect stays 100 by 100 for a 4 by 4 texture: only the scale changes the icon's size.
    EXPECT_EQ(icon.rectTrans->sizeDelta(), Vector2(100, 100));

    icon.SetIconTexture(nullptr);
    EXPECT_FALSE(Picture(icon).activeSelf());
    EXPECT_EQ(icon.IconTexture(), nullptr);
    // Only the test's own pointer is left, so clearing must release every share held by the icon
    // and its picture.
    EXPECT_EQ(shared.use_count(), 1);
}

TEST_F(SizeFixedIconTest, AClickRaisesTheIconObjectAndItsPickString) {
    SizeFixedIcon& icon = NewIcon();
    icon.SetPickString("3/1207");
    std::vector<std::string> picked;
    icon.OnIconSeleted.Subscribe([&](SceneObject& object, const std::string& pick) {
        EXPECT_EQ(&object, &icon.sceneObject());
        picked.push_back(pick);
    });
    PointerEventData click;
    icon.OnPointerClick(click);
    // Comparing the whole list also proves that one click raises the event exactly once.
    EXPECT_EQ(picked, std::vector<std::string>{"3/1207"});
}

TEST_F(SizeFixedIconTest, AFilePathLoadsItsPictureAndAFailedOneLeavesNone) {
    web->bodies["file:///pics/shelter.png"] = artest::RedOverBluePng(3, 5);
    SizeFixedIcon& icon = NewIcon();
    icon.SetSizeScale(1.5f);
    icon.SetIconFilePath("/pics/shelter.png");
    // Loading is asynchronous: no answer can arrive before a frame has run.
    EXPECT_EQ(icon.IconTexture(), nullptr);
    engine.RunFrames(2, 0.1);
    ASSERT_NE(icon.IconTexture(), nullptr);
    EXPECT_EQ(icon.IconTexture()->width(), 3);
    EXPECT_EQ(icon.IconTexture()->wrapMode, TextureWrapMode::Clamp);
    EXPECT_TRUE(Picture(icon).activeSelf());
    EXPECT_EQ(icon.transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));

    icon.SetIconFilePath("/pics/missing.png");
    // A new path drops the old texture at once, before the answer to the new request is known.
    EXPECT_EQ(icon.IconTexture(), nullptr);
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(icon.IconTexture(), nullptr);
    EXPECT_FALSE(Picture(icon).activeSelf());
}

TEST_F(SizeFixedIconTest, ANewPathOrDestructionCancelsTheLoadInFlight) {
    web->bodies["file:///a.png"] = artest::RedOverBluePng(1, 2);
    web->bodies["file:///b.png"] = artest::RedOverBluePng(7, 2);
    SizeFixedIcon& icon = NewIcon();
    icon.SetIconFilePath("/a.png");
    // Replaces the first load before any frame answers it. The widths 1 and 7 tell which picture
    // arrived.
    icon.SetIconFilePath("/b.png");
    engine.RunFrames(2, 0.1);
    ASSERT_NE(icon.IconTexture(), nullptr);
    EXPECT_EQ(icon.IconTexture()->width(), 7);

    icon.SetIconFilePath("/a.png");
    Scene::DestroyImmediate(icon.sceneObject());
    // The fake drops entries only in Update, so the cancelled request still counts here. The next
    // frame empties the queue, and its answer must not reach the destroyed icon.
    EXPECT_EQ(web->PendingCount(), 1u);
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(web->PendingCount(), 0u);
}

TEST_F(SizeFixedIconTest, SetIconInfoAppliesEveryFieldAndIgnoresObjectsWithoutAnIcon) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    // The 4 is the centre layout position, checked below as pivot (0.5, 0.5), and the colour is
    // opaque red.
    SizeFixedUtility::SizeFixedIconInfo info{texture, "", 4, 0xFF0000FFu, "2/15"};
    SceneObject& parent = engine.scene().CreateObject("group");
    SceneObject& object = SizeFixedUtility::CreateIcon(template_, info, &parent.transform(), 0.5f);
    auto& icon = *object.GetComponent<SizeFixedIcon>();
    EXPECT_EQ(object.transform().parent(), &parent.transform());
    EXPECT_EQ(icon.IconTexture(), texture);
    EXPECT_EQ(icon.PickString(), "2/15");
    EXPECT_FLOAT_EQ(icon.GetColor().g, 0.0f);
    EXPECT_FLOAT_EQ(icon.GetColor().r, 1.0f);
    EXPECT_EQ(icon.transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(icon.rectTrans->pivot(), Vector2(0.5f, 0.5f));

    info.texture = nullptr;
    info.imageFilePath = "/none.png";
    SizeFixedUtility::SetIconInfo(&object, info, 1.0f);
    EXPECT_EQ(icon.IconTexture(), nullptr);
    // The single entry shows that the first info, which carried a texture, sent no request, and
    // that a null texture makes the path count.
    EXPECT_EQ(web->requested, std::vector<std::string>{"file:///none.png"});

    EXPECT_EQ(SizeFixedUtility::SetIconInfo(nullptr, info, 1.0f), nullptr);
    EXPECT_EQ(SizeFixedUtility::SetIconInfo(&parent, info, 1.0f), nullptr);
}
