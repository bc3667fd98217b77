/*
 * Tests the components that put localised texts, pictures, fonts and placements on scene objects.
 * Assets come from an in-memory table keyed by language folder and name, which the repository
 * reads once a test calls Initialize. Elements are attached to objects, a frame is run, and the
 * target component is checked; a language change followed by a frame must apply the new values.
 * The current language is held by a static service and so outlives a single test, which is why the
 * fixture sets it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "localisation/LocalizeButtonSprite.h"
#include "localisation/LocalizeFont.h"
#include "localisation/LocalizeMaterial.h"
#include "localisation/LocalizeRectTransform.h"
#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "localisation/LocalizeSprite.h"
#include "localisation/LocalizeText.h"
#include "localisation/MemoryAddressableAssets.h"
#include "localisation/TempFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/services/FolderPackagedAssets.h"
#include "support/LogCapture.h"

using namespace PelmoLib::Localize;
using l10ntest::MemoryAddressableAssets;
using platform::SystemLanguage;

namespace {

// Reports a fixed language and platform, so results do not depend on the machine that runs the
// tests.
class FixedSystem final : public platform::ISystemInfo {
  public:
    SystemLanguage Language() const override { return SystemLanguage::English; }
    platform::RuntimePlatform Platform() const override { return platform::RuntimePlatform::Linux; }
};

// A picture known by its width.
std::string Png(int width) {
    // Each pixel takes four bytes of 255, so the picture is opaque white, one pixel high. Only the
    // width tells pictures apart: 10 is the English flag and 20 the Japanese one.
    const platform::ImageCodec::Image image{width, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4, 255)};
    const auto bytes = platform::ImageCodec::EncodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

int WidthOf(const std::shared_ptr<platform::Sprite>& sprite) {
    // A missing sprite or texture counts as width 0, so a failed load shows as a wrong number
    // instead of a crash.
    return sprite && sprite->texture ? sprite->texture->width() : 0;
}

class LocalizeElementsTest : public ::testing::Test {
  protected:
    LocalizeElementsTest() {
        // The gaps matter: Japanese has no disabled.png, which forces the fallback to English, and
        // missing.png exists in no folder. Chinese and Korean have only empty string tables.
        assets->files = {
            {"English/strings.json", R"({"Hello": "Hello"})"},
            {"Chinese/strings.json", "{}"},
            {"Korean/strings.json", "{}"},
            {"Japanese/strings.json", R"({"Hello": "こんにちは"})"},
            {"English/flag.png", Png(10)},   {"Japanese/flag.png", Png(20)},
            {"English/other.png", Png(30)},  {"English/press.png", Png(11)},
            {"Japanese/press.png", Png(21)}, {"English/disabled.png", Png(12)},
        };
        // This only connects the repository to its sources. Loading waits for Initialize, so a
        // test can create elements before the strings exist.
        repo.SetPlatform(assets, std::make_shared<platform::FolderPackagedAssets>(folder.Path()),
                         std::make_shared<FixedSystem>());
    }
    // The language is shared static state, so a test that leaves it on Japanese would affect the
    // next one.
    ~LocalizeElementsTest() override { LocalizeService::ChangeLanguage(SystemLanguage::English); }

    void Initialize() {
        auto initialize = repo.Initialize();
        // The in-memory assets must finish at once, since no frame is run here to wait for them. A
        // failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(initialize.IsCompleted());
        initialize.Result();
    }
    template <class Element>
    Element& Add(platform::SceneObject& object, std::string resourceName) {
        // On an active object the element is added before its repository and name are set. This
        // works for resource elements because they are applied in a later frame; elements that
        // read their entries on waking need Inactive instead.
        auto& element = object.AddComponent<Element>();
        element.repository = &repo;
        element.resourceName = std::move(resourceName);
        return element;
    }
    platform::SceneObject& NewObject(const std::string& name) {
        return platform::RectTransform::Create(engine.scene(), name).sceneObject();
    }
    // Scenes set the elements' entries before the objects wake.
    platform::SceneObject& Inactive(const std::string& name) {
        auto& object = NewObject(name);
        object.SetActive(false);
        return object;
    }
    void Frame() { engine.RunFrame(1.0 / 30); }

    platform::Engine engine;
    l10ntest::TempFolder folder;
    std::shared_ptr<MemoryAddressableAssets> assets = std::make_shared<MemoryAddressableAssets>();
    LocalizeResourceRepository repo;
};

}  // namespace

TEST_F(LocalizeElementsTest, ATextMadeBeforeTheStringsAreLoadedShowsItInTheFirstFrameAfter) {
    auto& text = NewObject("text").AddComponent<platform::Text>();
    auto& element = Add<LocalizeText>(text.sceneObject(), "Hello");
    // The strings are not loaded yet, so the element must leave the text alone and stay not
    // applied, ready to try again.
    Frame();
    EXPECT_EQ(text.text, "");
    EXPECT_FALSE(element.isApplied());
    Initialize();
    // Nothing touches the element after the load; it has to notice by itself in the next frame.
    Frame();
    EXPECT_EQ(text.text, "Hello");
    EXPECT_TRUE(element.isApplied());
}

TEST_F(LocalizeElementsTest, ALanguageChangeAppliesEveryKindAgainOnce) {
    Initialize();
    auto& text = NewObject("text").AddComponent<platform::Text>();
    Add<LocalizeText>(text.sceneObject(), "Hello");
    auto& image = NewObject("image").AddComponent<platform::Image>();
    Add<LocalizeSprite>(image.sceneObject(), "flag.png");
    auto& buttonObject = NewObject("button");
    auto& buttonImage = buttonObject.AddComponent<platform::Image>();
    auto& button = buttonObject.AddComponent<platform::Button>();
    // The button must swap sprites, because the element leaves a colour tint button unchanged.
    button.transition = platform::Selectable::Transition::SpriteSwap;
    auto& buttonSprite = Add<LocalizeButtonSprite>(buttonObject, "flag.png");
    buttonSprite.pressResourceName = "press.png";
    buttonSprite.disabledResourceName = "disabled.png";
    auto material = std::make_shared<platform::Material>(*platform::Shader::Find("Unlit/Texture"));
    Add<LocalizeMaterial>(NewObject("material"), "flag.png").material = material;
    // The font and placement entries are set before waking, which is also when the original values
    // are taken as defaults for languages without an entry.
    auto& fontText = Inactive("font").AddComponent<platform::Text>();
    fontText.sceneObject().AddComponent<LocalizeFont>().localizeFontInfos = {
        {SystemLanguage::Japanese, {"Noto Sans CJK JP", 30, platform::FontStyle::Bold, 1.2f}}};
    fontText.sceneObject().SetActive(true);
    auto& placedObject = Inactive("placed");
    auto& placed = static_cast<platform::RectTransform&>(placedObject.transform());
    placed.SetAnchoredPosition({5, 6});
    placedObject.AddComponent<LocalizeRectTransform>().localizeRectTransformInfos = {
        {SystemLanguage::Japanese, {{50, 60}}}};
    placedObject.SetActive(true);
    Frame();
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(WidthOf(image.sprite), 10);
    EXPECT_EQ(image.color, platform::Color::white());
    EXPECT_EQ(WidthOf(buttonImage.sprite), 10);
    EXPECT_EQ(WidthOf(button.spriteState.pressedSprite), 11);
    EXPECT_EQ(WidthOf(button.spriteState.disabledSprite), 12);
    // No resource name was set for the selected state, so its sprite stays null.
    EXPECT_EQ(button.spriteState.selectedSprite, nullptr);
    EXPECT_EQ(material->mainTexture->width(), 10);
    // English has no font or placement entry, so the values from the scene stay: size 14 and
    // position (5, 6).
    EXPECT_EQ(fontText.fontSize, 14);
    EXPECT_EQ(placed.anchoredPosition(), platform::Vector2(5, 6));

    // Forgets the English loads, so the count below covers only what the switch to Japanese
    // causes.
    assets->loads.clear();
    // Japanese has no picture for the disabled state: the English one serves.
    testsupport::LogCapture::Current().ExpectError("No asset at the address: Japanese/disabled.png");
    LocalizeService::ChangeLanguage(SystemLanguage::Japanese);
    // One frame applies the change. The second would reveal an element that applies or loads
    // again.
    Frame();
    // The image, the button and the material all ask for flag.png, so a count of 1 below shows
    // that they share one load.
    Frame();
    EXPECT_EQ(text.text, "こんにちは");
    EXPECT_EQ(WidthOf(image.sprite), 20);
    EXPECT_EQ(WidthOf(buttonImage.sprite), 20);
    EXPECT_EQ(WidthOf(button.spriteState.pressedSprite), 21);
    EXPECT_EQ(WidthOf(button.spriteState.disabledSprite), 12);
    EXPECT_EQ(material->mainTexture->width(), 20);
    EXPECT_EQ(fontText.font, "Noto Sans CJK JP");
    EXPECT_EQ(fontText.fontSize, 30);
    EXPECT_EQ(fontText.fontStyle, platform::FontStyle::Bold);
    EXPECT_EQ(placed.anchoredPosition(), platform::Vector2(50, 60));
    // Each Japanese picture loaded once, by the first element that asked for it.
    EXPECT_EQ(std::count(assets->loads.begin(), assets->loads.end(), "Japanese/flag.png"), 1);

    // Going back must restore the scene's own font and position, not keep the Japanese ones, as
    // English has no entry for either.
    LocalizeService::ChangeLanguage(SystemLanguage::English);
    Frame();
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(WidthOf(image.sprite), 10);
    EXPECT_EQ(fontText.fontSize, 14);
    EXPECT_EQ(fontText.fontStyle, platform::FontStyle::Normal);
    EXPECT_EQ(placed.anchoredPosition(), platform::Vector2(5, 6));
}

TEST_F(LocalizeElementsTest, ANewNameShowsItsPictureInTheNextFrameAndAMissingOneShowsNone) {
    Initialize();
    auto& image = NewObject("image").AddComponent<platform::Image>();
    auto& sprite = Add<LocalizeSprite>(image.sceneObject(), "flag.png");
    sprite.useNativeSize = true;
    Frame();
    EXPECT_EQ(WidthOf(image.sprite), 10);
    // Setting a name marks the element for another round, so the picture changes from width 10 to
    // 30 in the next frame without a language change.
    sprite.SetResourceName("other.png");
    Frame();
    EXPECT_EQ(WidthOf(image.sprite), 30);
    testsupport::LogCapture::Current().ExpectError("No asset at the address: English/missing.png");
    sprite.SetResourceName("missing.png");
    Frame();
    // The previous picture must not stay behind: the sprite becomes null and the colour stays
    // white. The log carries both the failed address and the name that was not found.
    EXPECT_EQ(image.sprite, nullptr);
    EXPECT_EQ(image.color, platform::Color::white());
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("ローカライズResourceが見つかりませんでした:missing.png"));
}

TEST_F(LocalizeElementsTest, AColourTintButtonIsNeverChangedAndStaysNotApplied) {
    Initialize();
    auto& object = NewObject("button");
    auto& image = object.AddComponent<platform::Image>();
    // No transition is set, so the button keeps its default of colour tint.
    object.AddComponent<platform::Button>();
    auto& element = Add<LocalizeButtonSprite>(object, "flag.png");
    element.pressResourceName = "press.png";
    // Several frames are run because an element that is not applied gets another chance each
    // frame, and none of them may change the image.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_FALSE(element.isApplied());
    EXPECT_EQ(image.sprite, nullptr);
    // The picture is not even requested, so the transition is checked before a load is started.
    EXPECT_EQ(std::find(assets->loads.begin(), assets->loads.end(), "English/flag.png"), assets->loads.end());
}

TEST_F(LocalizeElementsTest, AFontEntryKeepsTheDefaultsItLeavesOpen) {
    // The language is set before the object wakes. Fonts need no loaded resources, so neither
    // Initialize nor a frame is required, and the entry applies on activation.
    LocalizeService::ChangeLanguage(SystemLanguage::Japanese);
    auto& text = Inactive("font").AddComponent<platform::Text>();
    text.font = "Serif";
    text.fontSize = 18;
    // A size of 0 means that the entry leaves the size open, so 18 stays. The italic style and the
    // line spacing of 1.5 are given and therefore replace the defaults.
    text.sceneObject().AddComponent<LocalizeFont>().localizeFontInfos = {
        {SystemLanguage::Japanese, {"", 0, platform::FontStyle::Italic, 1.5f}}};
    text.sceneObject().SetActive(true);
    EXPECT_EQ(text.font, "Serif");
    EXPECT_EQ(text.fontSize, 18);
    EXPECT_EQ(text.fontStyle, platform::FontStyle::Italic);
    EXPECT_EQ(text.lineSpacing, 1.5f);
}

TEST_F(LocalizeElementsTest, TwoEntriesForOneLanguageAreASetUpError) {
    testsupport::LogCapture::Current().ExpectError("An item with the same key has already been added. Key: Korean");
    auto& object = Inactive("placed");
    // Korean appears twice with different positions, and neither silently wins.
    object.AddComponent<LocalizeRectTransform>().localizeRectTransformInfos = {{SystemLanguage::Korean, {{1, 1}}},
                                                                              {SystemLanguage::Korean, {{2, 2}}}};
    // The error comes as soon as the object wakes, without a switch to Korean, so a wrong setup
    // shows up in whatever language is in use.
    object.SetActive(true);
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("An item with the same key has already been added"));
}
