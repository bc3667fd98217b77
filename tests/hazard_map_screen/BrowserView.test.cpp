#include "hazard_map_screen/BrowserView.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ar_view/support/EnglishStrings.h"
#include "hazard_map_screen/LocalizeBrowserView.h"
#include "hazard_map_screen/RefugeInfoView.h"
#include "localisation/LocalizeService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/testing/RecordingBrowserController.h"
#include "support/HiddenView.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using platform::RecordingBrowserController;
using platform::RectTransform;

namespace {

class BrowserViewTest : public ::testing::Test {
  protected:
    BrowserViewTest() {
        testsupport::LoadEnglishStrings();
        PelmoLib::Localize::LocalizeService::ChangeLanguage(platform::SystemLanguage::Japanese);
        panel = &testsupport::HiddenView<BrowserView>(engine.scene(), "browser", [this](BrowserView& view) {
            view.btnClose =
                &RectTransform::Create(engine.scene(), "close").sceneObject().AddComponent<platform::Button>();
            view.browserSize = &RectTransform::Create(engine.scene(), "browserSize");
            view.createController = [this](RectTransform* area) {
                areas.push_back(area);
                auto controller = std::make_unique<RecordingBrowserController>(journal);
                fake = controller.get();
                return controller;
            };
        });
        refuge = &testsupport::HiddenView<RefugeInfoView>(engine.scene(), "refugeInfo",
                                                          [this](RefugeInfoView& view) { view.browserView = panel; });
        page = &testsupport::HiddenView<LocalizeBrowserView>(
            engine.scene(), "localizeBrowser", [this](LocalizeBrowserView& view) {
                view.browserView = panel;
                view.openUrl = [this](const std::string& url) { opened.push_back(url); };
            });
    }

    ~BrowserViewTest() override {
        PelmoLib::Localize::LocalizeService::ChangeLanguage(platform::SystemLanguage::English);
    }

    std::vector<std::string> Calls() const { return *journal; }

    platform::Engine engine;
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    // Null until the panel is first shown, and replaced whenever it makes another controller. It
    // must not be used once the panel has dropped its web view, because the object is gone by
    // then.
    RecordingBrowserController* fake = nullptr;
    std::vector<RectTransform*> areas;
    std::vector<std::string> opened;
    BrowserView* panel = nullptr;
    LocalizeBrowserView* page = nullptr;
    RefugeInfoView* refuge = nullptr;
};

// The "?"-separated parts after a well-formed address, decoded; fails the test on a malformed one.
std::vector<std::string> DecodedParts(const std::string& address) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    EXPECT_EQ(curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0), CURLUE_OK) << address;
    char* fragment = nullptr;
    // A # left unescaped in a title would start a fragment and cut off the rest, so the presence
    // of a fragment counts as a malformed address.
    EXPECT_EQ(curl_url_get(url.get(), CURLUPART_FRAGMENT, &fragment, 0), CURLUE_NO_FRAGMENT) << address;
    curl_free(fragment);
    char* query = nullptr;
    // An address without a query has no parts, which differs from a single empty part.
    if (curl_url_get(url.get(), CURLUPART_QUERY, &query, 0) != CURLUE_OK) {
        return {};
    }
    const std::string text = query;
    curl_free(query);
    std::vector<std::string> parts;
    // Only the first ? of an address starts the query; later ones stay inside it and serve as
    // separators here. For page.html?a?b the query is a?b and the parts are a and b. An empty
    // stretch between separators is kept as an empty part.
    for (std::size_t start = 0;;) {
        const auto end = text.find('?', start);
        const std::string part = text.substr(start, end - start);
        int length = 0;
        // Decoding comes after splitting, so an escaped ? (%3F) inside a title does not count as a
        // separator.
        char* decoded = curl_easy_unescape(nullptr, part.c_str(), static_cast<int>(part.size()), &length);
        // The length is passed on explicitly because decoded text may contain a zero byte, at
        // which a plain C string would end.
        parts.emplace_back(decoded, static_cast<std::size_t>(length));
        curl_free(decoded);
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

class RefugeInfoViewTest : public BrowserViewTest {
  protected:
    // Only the English folder gets a page, and its name contains a space, so both the language
    // fallback and the escaping of the path are exercised. The base constructor has already
    // created refuge.
    RefugeInfoViewTest() {
        std::filesystem::create_directories(folder / "English");
        std::ofstream(folder / "English" / "shelter 1.html") << "<html></html>";
        refuge->url = (folder / "{lang}" / "{html}").string();
        refuge->HtmlName = "shelter 1.html";
    }
    ~RefugeInfoViewTest() override { std::filesystem::remove_all(folder); }

    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("refugeinfo-" + std::to_string(::getpid()));
};

TEST_F(BrowserViewTest, TheInformationPageOpensInTheLanguageAndPlatformOfTheRun) {
    // A home address left from an earlier page makes the two loads distinguishable in the journal.
    panel->homeUrl = "https://example.org/previous.html";
    // {lang} appears twice because each occurrence has to be replaced, not just the first.
    page->url = "https://example.org/{lang}/{platform}/{lang}.html";
    page->SetVisibility(true);

    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(areas, std::vector<RectTransform*>{panel->browserSize.Get()});
    // The panel loads its previous home while it shows, then the view loads its own page.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"LoadUrl:https://example.org/previous.html", "ShowBrowser:1",
                                                 "LoadUrl:https://example.org/Japanese/android/Japanese.html"}));
    EXPECT_EQ(panel->homeUrl, "https://example.org/Japanese/android/Japanese.html");
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("https://example.org/Japanese/android/Japanese.html"));

    // Address() is worked out anew on each call, so changing the runtime and the template is
    // enough; the page need not be shown again.
    page->runtime = platform::RuntimePlatform::IOS;
    page->url = "page-{platform}";
    EXPECT_EQ(page->Address(), "page-iphone");
}

TEST_F(BrowserViewTest, AfterTheFirstLoadWebLinksGoToTheSystemBrowser) {
    page->url = "https://example.org/guide.html";
    page->SetVisibility(true);
    ASSERT_NE(fake, nullptr);

    // Before the page has loaded, navigation stays inside the view.
    EXPECT_FALSE(fake->Navigate("https://example.org/redirected.html"));
    EXPECT_TRUE(opened.empty());

    fake->FinishLoad(200);
    EXPECT_EQ(fake->urlSchemes, (std::vector<std::string>{"http", "https"}));
    // A second finished load must not register the two schemes again.
    fake->FinishLoad(200);
    EXPECT_EQ(fake->urlSchemes.size(), 2u);

    // Navigate returns true when the address was intercepted. The web view then stays where it
    // was, which is why currentUrl below is still the redirected page.
    EXPECT_TRUE(fake->Navigate("https://city.example.jp/flood/index.html?a=1"));
    EXPECT_TRUE(fake->Navigate("http://city.example.jp/"));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://city.example.jp/flood/index.html?a=1", "http://city.example.jp/"}));
    EXPECT_EQ(fake->currentUrl, "https://example.org/redirected.html");
    // For a web address the message is the path alone: host and query are left out.
    EXPECT_TRUE(
        testsupport::LogCapture::Current().Contains("OnUrlSchemeReceived:url=https://city.example.jp/flood/"
                                                    "index.html?a=1, scheme=https, message=/flood/index.html"));

    // Another intercepted scheme is logged and not opened.
    fake->AddUrlScheme("app");
    EXPECT_TRUE(fake->Navigate("app:close"));
    EXPECT_EQ(opened.size(), 2u);
    // An address without slashes is split at the colon, so app:close gives the scheme app and the
    // message close.
    EXPECT_TRUE(
        testsupport::LogCapture::Current().Contains("OnUrlSchemeReceived:url=app:close, scheme=app, message=close"));
}

TEST_F(BrowserViewTest, ShowingAgainStartsAFreshWebViewWithNoSchemeIntercepted) {
    page->url = "https://example.org/guide.html";
    page->SetVisibility(true);
    // Finishing a load registers the schemes on the first web view, so the test can show that the
    // second does not inherit them.
    fake->FinishLoad(200);
    page->SetVisibility(false);
    journal->clear();

    page->SetVisibility(true);
    EXPECT_TRUE(fake->urlSchemes.empty());
    EXPECT_EQ(areas.size(), 2u);
    // The state before the first load starts over with the new web view: the link is followed
    // inside it and not handed to the system browser.
    EXPECT_FALSE(fake->Navigate("https://example.org/other.html"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(BrowserViewTest, ClosingBlanksThePageBeforeTheWebViewGoes) {
    page->url = "https://example.org/guide.html";
    page->SetVisibility(true);
    // Clears the calls made while opening, so the journal holds only what closing does.
    journal->clear();

    // The button belongs to the panel, yet the page view that opened it must become hidden too.
    panel->btnClose->onClick.Raise();

    EXPECT_FALSE(page->Visibility());
    EXPECT_FALSE(panel->Visibility());
    // The order counts: the blank page can only be loaded while the web view still exists, so its
    // destruction comes last.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"LoadUrl:about:blank", "ClearCache", "Destroyed"}));
    EXPECT_EQ(panel->browserCtrl(), nullptr);
    // Without a web view the panel's operations do nothing.
    panel->GotoHome();
    panel->AddUrlScheme("https");
    EXPECT_FALSE(panel->CanGoBack());
    // Still the three entries from closing, so none of the calls above reached a controller.
    EXPECT_EQ(journal->size(), 3u);
}

TEST_F(BrowserViewTest, PageEventsAndScriptsReachThroughThePanel) {
    int loaded = 0;
    int errors = 0;
    panel->OnUrlLoaded.Subscribe([&] { ++loaded; });
    panel->OnUrlLoadError.Subscribe([&] { ++errors; });
    panel->SetVisibility(true);
    ASSERT_NE(fake, nullptr);

    fake->FinishLoad(200);
    fake->FinishLoad(404);
    fake->PageError();
    // Status 200 counts as loaded. Status 404 and the page error both arrive as load errors, which
    // gives one and two.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(errors, 2);

    std::vector<std::string> results;
    fake->scriptResultData = "42";
    panel->EvalJS(
        "answer()", [&](const std::string& data) { results.push_back(data); },
        [&](const std::exception& e) { results.push_back(e.what()); });
    // The first script ends with the default result code and delivers its data. With the code set
    // to 3 the data is ignored and the failure callback receives an exception reading
    // resultCode=3.
    fake->scriptResultCode = "3";
    panel->EvalJS(
        "broken()", [&](const std::string& data) { results.push_back(data); },
        [&](const std::exception& e) { results.push_back(e.what()); });
    EXPECT_EQ(results, (std::vector<std::string>{"42", "resultCode=3"}));

    panel->LoadUrl("one.html", BrowserView::PathType::Absolute);
    panel->LoadUrl("two.html", BrowserView::PathType::Absolute);
    EXPECT_TRUE(panel->CanGoBack());
    // Two loads in a row leave one.html in the history, so going back must return to it.
    panel->GoBack();
    EXPECT_EQ(fake->currentUrl, "one.html");
}

TEST_F(BrowserViewTest, PackagedFilesAreAddressedAsEachPlatformsWebViewReadsThem) {
    panel->packagedAssetsPath = "/opt/hazardmap/assets";
    panel->SetVisibility(true);
    ASSERT_NE(fake, nullptr);
    struct Case {
        platform::RuntimePlatform runtime;
        std::string url;
        BrowserView::PathType type;
        std::string loaded;
    };
    const Case cases[] = {
        {platform::RuntimePlatform::Linux, "res/a b.html", BrowserView::PathType::StreamingAssets,
         "file:///opt/hazardmap/assets/res/a%20b.html"},
        {platform::RuntimePlatform::Android, "res/a.html", BrowserView::PathType::StreamingAssets,
         "file:///android_asset/res/a.html"},
        {platform::RuntimePlatform::Android, "/opt/hazardmap/assets/res/a.html", BrowserView::PathType::Absolute,
         "file:///android_asset/res/a.html"},
        {platform::RuntimePlatform::Linux, "/opt/hazardmap/assets/res/a.html", BrowserView::PathType::Absolute,
         "/opt/hazardmap/assets/res/a.html"},
        {platform::RuntimePlatform::Linux, "https://example.org/", BrowserView::PathType::Relative,
         "https://example.org/"},
    };
    for (const Case& c : cases) {
        // The runtime is read at each load, so one web view can serve cases for different
        // platforms.
        panel->runtime = c.runtime;
        panel->LoadUrl(c.url, c.type);
        EXPECT_EQ(fake->currentUrl, c.loaded) << c.url;
    }
    // An empty address must not reach the controller, so the journal keeps its length.
    const std::size_t before = journal->size();
    panel->LoadUrl("", BrowserView::PathType::Absolute);
    EXPECT_EQ(journal->size(), before);
}

TEST_F(BrowserViewTest, AWebViewThatCannotBeMadeLeavesThePanelEmpty) {
    testsupport::LogCapture::Current().ExpectError("CreateBrowserController:");
    // The exception must not leave SetVisibility. It is logged and the panel stays without a
    // controller, while the page view still counts as visible and can be hidden normally
    // afterwards.
    panel->createController = [](RectTransform*) -> std::unique_ptr<platform::IBrowserController> {
        throw platform::InvalidOperationException("no display");
    };
    page->url = "https://example.org/";
    page->SetVisibility(true);
    EXPECT_TRUE(page->Visibility());
    EXPECT_EQ(panel->browserCtrl(), nullptr);
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("CreateBrowserController:no display"));
    page->SetVisibility(false);
    EXPECT_FALSE(panel->Visibility());
}

TEST_F(RefugeInfoViewTest, EveryTitleMakesAWellFormedAddressWhosePartsDecodeBack) {
    // Each title holds something that could damage the address: a fragment sign, a separator, a
    // bare percent sign, doubled spaces, braces that look like placeholders, non-ASCII text,
    // reserved characters, or nothing at all.
    const std::string titles[] = {"Central Shelter", "Shelter #2", "Open? Yes",   "100% dry", "North  Hall",
                                  "{0} Hall }",      "中央公民館", "a&b=c/d+e;f", ""};
    for (const std::string& title : titles) {
        refuge->RefugeInfos = {title, "Capacity: 300 {people}", "2F?#%"};
        const std::string address = refuge->Address();
        EXPECT_TRUE(address.starts_with("file://")) << address;
        EXPECT_EQ(address.find(' '), std::string::npos) << address;
        // Comparing the whole list also checks number and order, so the empty title has to come
        // back as an empty first part.
        EXPECT_EQ(DecodedParts(address), refuge->RefugeInfos) << title;
    }
}

TEST_F(RefugeInfoViewTest, ShowingLoadsTheFacilityPageInTheLanguageThatHasIt) {
    refuge->RefugeInfos = {"Shelter #2"};
    refuge->SetVisibility(true);
    ASSERT_NE(fake, nullptr);

    // Only the English page exists, so the Japanese run falls back to it; no detail lines give one part.
    const std::string address = fake->currentUrl;
    EXPECT_EQ(address, refuge->Address());
    // The space in the file name is escaped as %20, and the ? directly after it begins the parts.
    EXPECT_NE(address.find("/English/shelter%201.html?"), std::string::npos) << address;
    EXPECT_EQ(DecodedParts(address), std::vector<std::string>{"Shelter #2"});
}

TEST_F(RefugeInfoViewTest, AMissingPageLoadsNothing) {
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");
    refuge->HtmlName = "absent.html";
    refuge->RefugeInfos = {"Shelter"};
    refuge->SetVisibility(true);
    ASSERT_NE(fake, nullptr);
    // The panel is still shown, but no LoadUrl is recorded, since no language folder holds the
    // requested page.
    EXPECT_EQ(Calls(), std::vector<std::string>{"ShowBrowser:1"});
}

}  // namespace
