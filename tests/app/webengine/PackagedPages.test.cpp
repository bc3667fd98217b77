/*
 * Loads the HTML pages under assets/res in a real web view and questions their DOM by script, in
 * four languages. Two views, one for a facility's page and one for the information page, share a
 * single browser panel, whose load events feed the counters that the tests wait on. Each round
 * changes the language, shows a view, waits for the load count to rise, evaluates scripts and
 * hides the view again. Links meant for the system browser are recorded in a list instead of being
 * opened.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopBrowserFactory.h"
#include "ar_view/support/EnglishStrings.h"
#include "hazard_map_screen/BrowserView.h"
#include "hazard_map_screen/LocalizeBrowserView.h"
#include "hazard_map_screen/RefugeInfoView.h"
#include "localisation/LocalizeService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/webengine/WebViewWait.h"
#include "support/HiddenView.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using platform::RectTransform;
using platform::SystemLanguage;

namespace {

// The packaged pages of assets/res in the real web view, reached through the views that open them.
class PackagedPagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DesktopBrowserFactory::BeforeApplication();
        ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "the web view needs an X display";
        testsupport::LoadEnglishStrings();
        // The panel comes first because the two views below are handed its pointer. The null
        // argument means there is no engine window for the web view to lie over.
        panel = &testsupport::HiddenView<BrowserView>(engine.scene(), "browser", [](BrowserView& view) {
            view.createController = DesktopBrowserFactory::Create(nullptr, HAZARDMAP_SOURCE_DIR "/assets", {});
        });
        // These counters are not reset between loads, so a test compares with the count it took
        // before showing a page.
        panel->OnUrlLoaded.Subscribe([this] { ++loaded; });
        panel->OnUrlLoadError.Subscribe([this] { ++loadErrors; });
        refuge = &testsupport::HiddenView<RefugeInfoView>(engine.scene(), "refugeInfo", [this](RefugeInfoView& view) {
            view.browserView = panel;
            // The tests expect {html} to be filled from HtmlName and {lang} from the current
            // language.
            view.url = "{lang}/pages/{html}.html";
        });
        information = &testsupport::HiddenView<LocalizeBrowserView>(
            engine.scene(), "localizeBrowser", [this](LocalizeBrowserView& view) {
                view.browserView = panel;
                view.openUrl = [this](const std::string& url) { opened.push_back(url); };
            });
    }

    // The language is set through a static call and so outlasts the fixture; the loops end on
    // Japanese, which would otherwise carry over into later tests in the process.
    void TearDown() override { PelmoLib::Localize::LocalizeService::ChangeLanguage(SystemLanguage::English); }

    static bool WaitFor(const std::function<bool()>& condition) { return testsupport::WebViewWait::Until(condition); }

    // The shown page's answer to a script; empty when it never answers.
    std::string Eval(const std::string& script) {
        // A missing answer is a non-fatal failure, so the test goes on with an empty string.
        const auto result = testsupport::WebViewWait::Eval(*panel, script);
        EXPECT_TRUE(result.has_value()) << "no answer to " << script;
        return result.value_or("");
    }

    platform::Engine engine;
    BrowserView* panel = nullptr;
    RefugeInfoView* refuge = nullptr;
    LocalizeBrowserView* information = nullptr;
    std::vector<std::string> opened;
    int loaded = 0;
    int loadErrors = 0;
};

// Parallel to kPageLanguages by index: a language added here needs its page's lang value at the
// same place there.
constexpr SystemLanguage kLanguages[] = {SystemLanguage::English, SystemLanguage::Chinese, SystemLanguage::Korean,
                                         SystemLanguage::Japanese};
constexpr const char* kPageLanguages[] = {"en", "zh", "ko", "ja"};

TEST_F(PackagedPagesTest, TheFacilityPageShowsTheTitleAndDetailsItsAddressCarries) {
    // The first entry is the title and the rest are list items. They hold characters with a
    // meaning in URLs (#, ?, %, spaces), braces that resemble the URL's placeholders, non-ASCII
    // text and an empty last item, all of which must arrive unchanged.
    const std::vector<std::string> infos = {"Hall #1 {A} 100% dry? yes", "Capacity: 300 {0}", "中央公民館 2F?#%", ""};
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        PelmoLib::Localize::LocalizeService::ChangeLanguage(kLanguages[i]);
        for (const char* page : {"sample_shelter_school", "sample_shelter_park"}) {
            // Taken before the page is shown; a count taken afterwards could already include the
            // load and leave the wait to time out.
            const int before = loaded;
            refuge->HtmlName = page;
            refuge->RefugeInfos = infos;
            refuge->SetVisibility(true);
            ASSERT_TRUE(WaitFor([&] { return loaded > before; })) << page << " in " << kPageLanguages[i];
            EXPECT_EQ(Eval("document.documentElement.lang"), kPageLanguages[i]) << page;
            EXPECT_EQ(Eval("document.getElementById('facility-title').textContent"), infos[0]) << page;
            // An array result comes back as compact JSON text. The empty last entry must still
            // appear as a third item.
            EXPECT_EQ(Eval("Array.from(document.querySelectorAll('#facility-infos li'), item => item.textContent)"),
                      R"(["Capacity: 300 {0}","中央公民館 2F?#%",""])")
                << page;
            refuge->SetVisibility(false);
        }
    }
    // Covers all eight loads, four languages times two pages.
    EXPECT_EQ(loadErrors, 0);
}

TEST_F(PackagedPagesTest, TheInformationPageOpensInEachLanguageAndHandsItsWebLinkToTheSystemBrowser) {
    // Chromium refuses its sandbox to root, so there the web view runs without one, and the run says so.
    EXPECT_EQ(testsupport::LogCapture::Current().Contains("Web view: running as root"), ::geteuid() == 0);
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        PelmoLib::Localize::LocalizeService::ChangeLanguage(kLanguages[i]);
        const int before = loaded;
        information->url = "res/{lang}/information.html";
        information->SetVisibility(true);
        ASSERT_TRUE(WaitFor([&] { return loaded > before; })) << kPageLanguages[i];
        EXPECT_EQ(Eval("document.documentElement.lang"), kPageLanguages[i]);

        // The trailing '' gives the script a plain string as its answer, since click() itself
        // returns undefined and Eval expects an answer.
        Eval("document.getElementById('municipality-link').click(); ''");
        // The list is not cleared between languages, so the third round, with i = 2, waits for
        // exactly three entries.
        ASSERT_TRUE(WaitFor([&] { return opened.size() == i + 1; })) << kPageLanguages[i];
        EXPECT_EQ(opened.back(), "https://www.city.example.org/bousai/");
        // The click must not navigate the web view as well: it still shows the information page.
        EXPECT_EQ(Eval("location.pathname.endsWith('/information.html')"), "true");
        information->SetVisibility(false);
    }
    EXPECT_EQ(loadErrors, 0);
}

}  // namespace
