#include "platform/qt/webengine/QtWebEngineBrowserController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QWebEngineView>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/qt/GlWindow.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/RenderFrame.h"
#include "platform/qt/webengine/QtWebEngineSetup.h"
#include "platform/qt/webengine/WebViewWait.h"
#include "platform/services/WebRequest.h"
#include "platform/testing/LocalHttpServer.h"
#include "support/LogCapture.h"

namespace {

using platform::QtWebEngineBrowserController;
using platform::UrlSchemeMessage;

// The custom scheme the test pages link to; registered before the application object, as the app does.
constexpr const char* kPageScheme = "hazardtest";

// A page with one link per case, clicked from a script.
constexpr const char* kLinksPage =
    R"(<!DOCTYPE html><html><head><title>Links</title></head><body style="background: #00ff00">
<a id="custom" href="hazardtest:open/panel?id=7">custom</a>
<a id="web" href="http://127.0.0.1:9/remote/page.html">web</a>
<a id="window" href="http://127.0.0.1:9/new/window.html" target="_blank"
   style="display: block; width: 100%; height: 120px">new window</a>
</body></html>)";

class QtWebEngineBrowserControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::QtWebEngineSetup::BeforeApplication({kPageScheme});
        ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "the web view needs an X display";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "links.html") << kLinksPage;
        host = std::make_unique<platform::GlWindow>(engine);
        // Low on the screen, clear of the upper right that the test looking at the screen keeps to itself.
        host->setGeometry(0, 540, 640, 480);
        host->show();
    }

    void TearDown() override {
        controller.reset();
        host.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(outside);
    }

    // A controller over the engine's window, on the rectangle `area` holds, with its events recorded.
    QtWebEngineBrowserController& Make(QWindow* window) {
        QtWebEngineBrowserController::Options options;
        options.assetsFolder = folder.string();
        options.openExternally = [this](const std::string& url) { openedExternally.push_back(url); };
        controller.emplace(
            window, [this] { return area; }, options);
        controller->OnUrlLoaded.Subscribe([this] { ++loaded; });
        controller->OnUrlLoadError.Subscribe([this] { ++loadErrors; });
        controller->OnUrlSchemeReceived.Subscribe([this](const UrlSchemeMessage& m) { messages.push_back(m); });
        return *controller;
    }

    // Waits while the engine window draws its frames, as it does in the app.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000) {
        return testsupport::WebViewWait::Until(
            condition, [this] { host->Draw(platform::RenderFrame{}); }, timeoutMs);
    }

    // Whether the host window shows the page's green at these points, one answer per point.
    std::vector<bool> GreenAt(std::initializer_list<QPoint> points) const {
        const QImage shown = host->screen()->grabWindow(host->winId()).toImage();
        std::vector<bool> green;
        for (const QPoint& point : points) {
            green.push_back(shown.pixelColor(point) == QColor(0, 255, 0));
        }
        return green;
    }

    // Lets the page settle for a while: for a check that something did not happen.
    void Settle(int ms = 1500) {
        WaitFor([] { return false; }, ms);
    }

    std::string Url(const std::string& file) const {
        return platform::WebRequest::ToAbsoluteUri((folder / file).string());
    }

    void LoadPage(const std::string& file) {
        const int before = loaded;
        controller->LoadUrl(Url(file));
        ASSERT_TRUE(WaitFor([&] { return loaded > before; })) << "no OnUrlLoaded for " << file;
    }

    // The script's text result; fails the test when the script never answers.
    std::string Eval(const std::string& script) {
        const auto result =
            testsupport::WebViewWait::Eval(*controller, script, [this] { host->Draw(platform::RenderFrame{}); });
        EXPECT_TRUE(result.has_value()) << "no answer to " << script;
        return result.value_or("");
    }

    // A person's click (pages open new windows only for one) in the middle of the element.
    void ClickAsUser(const std::string& id) {
        const std::string middle = Eval("var r = document.getElementById('" + id +
                                        "').getBoundingClientRect(); [r.x + r.width / 2, r.y + r.height / 2]");
        const auto comma = middle.find(',');
        const QPointF at(std::stod(middle.substr(1, comma - 1)), std::stod(middle.substr(comma + 1)));
        QWidget* view = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* web = qobject_cast<QWebEngineView*>(widget)) view = web->focusProxy();
        }
        ASSERT_NE(view, nullptr);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    }

    void Click(const std::string& id) { Eval("document.getElementById('" + id + "').click(); 'clicked'"); }

    // The packaged assets of the test, and a folder beside them whose name begins the same.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("webengine-" + std::to_string(::getpid()));
    const std::filesystem::path outside = folder.string() + "-outside";
    platform::Engine engine;
    std::unique_ptr<platform::GlWindow> host;
    std::optional<QRect> area = QRect(40, 30, 320, 200);
    std::optional<QtWebEngineBrowserController> controller;
    int loaded = 0;
    int loadErrors = 0;
    std::vector<UrlSchemeMessage> messages;
    std::vector<std::string> openedExternally;
};

TEST_F(QtWebEngineBrowserControllerTest, ShowsOverTheHostOnItsRectangleAndFollowsIt) {
    // Tests run side by side on one display; no other window opens in its upper right.
    host->setPosition(640, 0);
    host->raise();
    auto& browser = Make(host.get());
    EXPECT_FALSE(browser.IsShown());
    browser.ShowBrowser(true);
    ASSERT_TRUE(WaitFor([&] { return browser.IsShown(); }));
    EXPECT_EQ(browser.Geometry(), QRect(40, 30, 320, 200));
    LoadPage("links.html");
    EXPECT_EQ(Eval("document.title"), "Links");
    // Inside the rectangle, and beside it on both sides.
    const std::vector<bool> drawnOnItsRectangle = {true, false, false};
    EXPECT_TRUE(WaitFor([&] { return GreenAt({{200, 130}, {20, 20}, {400, 130}}) == drawnOnItsRectangle; }));

    // The rectangle moves (a resized window, another split): the view follows; without one it hides.
    area = QRect(10, 100, 200, 150);
    EXPECT_TRUE(WaitFor([&] { return browser.Geometry() == QRect(10, 100, 200, 150); })) << "it stayed in place";
    const std::vector<bool> movedThere = {true, false};
    EXPECT_TRUE(WaitFor([&] { return GreenAt({{20, 240}, {300, 50}}) == movedThere; }));
    area.reset();
    EXPECT_TRUE(WaitFor([&] { return !browser.IsShown(); }));
    area = QRect(0, 0, 100, 100);
    EXPECT_TRUE(WaitFor([&] { return browser.IsShown(); }));
    browser.ShowBrowser(false);
    EXPECT_TRUE(WaitFor([&] { return !browser.IsShown(); }));
    EXPECT_EQ(loadErrors, 0);
}

TEST_F(QtWebEngineBrowserControllerTest, HoldsBackNavigationsToTheSchemesInterceptedAtTheTime) {
    testsupport::LogCapture::Current().Clear();
    auto& browser = Make(host.get());
    browser.ShowBrowser(true);
    LoadPage("links.html");

    browser.AddUrlScheme(kPageScheme);
    browser.AddUrlScheme(kPageScheme);
    Click("custom");
    ASSERT_TRUE(WaitFor([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0].url, "hazardtest:open/panel?id=7");
    EXPECT_EQ(messages[0].scheme, kPageScheme);
    EXPECT_EQ(messages[0].message, "open/panel");
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains(
        "OnMessageReceived:url=hazardtest:open/panel?id=7, scheme=hazardtest, message=open/panel"));

    browser.AddUrlScheme("http");
    Click("web");
    ASSERT_TRUE(WaitFor([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages[1].url, "http://127.0.0.1:9/remote/page.html");
    EXPECT_EQ(messages[1].scheme, "http");
    EXPECT_EQ(messages[1].message, "/remote/page.html");
    // A held-back navigation is neither a load nor a failure, and the page stays.
    Settle();
    EXPECT_EQ(loadErrors, 0);
    EXPECT_EQ(Eval("document.title"), "Links");

    // No longer intercepted, the link is followed: nothing listens on that port, so the load fails.
    browser.RemoveUrlScheme("http");
    Click("web");
    EXPECT_TRUE(WaitFor([&] { return loadErrors == 1; }));
    EXPECT_EQ(messages.size(), 2u);
}

// Windows the page's own script opens, at once, later and by clicking a link itself, go nowhere; the link the user
// clicks opens in the system browser.
TEST_F(QtWebEngineBrowserControllerTest, OnlyALinkTheUserClicksIntoANewWindowOpensInTheSystemBrowser) {
    std::ofstream(folder / "popups.html") << R"(<!DOCTYPE html><html><head><title>Popups</title></head><body>
<a id="window" href="http://127.0.0.1:9/new/window.html" target="_blank"
   style="display: block; width: 100%; height: 120px">new window</a>
<a id="scripted" href="http://127.0.0.1:9/scripted.html" target="_blank">scripted</a>
<script>
window.open('http://127.0.0.1:9/popup.html');
setTimeout(function () {
  window.open('https://127.0.0.1:9/later.html');
  document.getElementById('scripted').click();
}, 50);
</script></body></html>)";
    testsupport::LogCapture::Current().Clear();
    auto& browser = Make(host.get());
    browser.ShowBrowser(true);
    area = QRect(0, 0, 400, 300);
    ASSERT_TRUE(WaitFor([&] { return browser.IsShown(); }));
    LoadPage("popups.html");
    const auto dropped = [] { return testsupport::LogCapture::Current().Messages(platform::LogLevel::Warning); };
    ASSERT_TRUE(WaitFor([&] { return dropped().size() == 3; })) << dropped().size();
    const std::string notOpened = "A window a page opens without the user's click is not opened: ";
    EXPECT_EQ(dropped(), (std::vector<std::string>{notOpened + "http://127.0.0.1:9/popup.html",
                                                   notOpened + "https://127.0.0.1:9/later.html",
                                                   notOpened + "http://127.0.0.1:9/scripted.html"}));

    ClickAsUser("window");
    ASSERT_TRUE(WaitFor([&] { return !openedExternally.empty(); }));
    EXPECT_EQ(openedExternally, std::vector<std::string>{"http://127.0.0.1:9/new/window.html"});
    EXPECT_EQ(Eval("document.title"), "Popups");
    EXPECT_EQ(loadErrors, 0);
}

// The system opens what it is given with whatever handles it: a page gets no further than the web browser.
TEST_F(QtWebEngineBrowserControllerTest, ANewWindowOnAnythingButAWebAddressOpensNothing) {
    std::ofstream(folder / "windows.html") << R"(<!DOCTYPE html><html><head><title>Windows</title></head><body>
<a id="file" href="file:///etc/hostname" target="_blank" style="display: block; height: 60px">file</a>
<a id="scheme" href="hazardtest:open/panel" target="_blank" style="display: block; height: 60px">scheme</a>
<a id="web" href="https://127.0.0.1:9/new/window.html" target="_blank" style="display: block; height: 60px">web</a>
</body></html>)";
    auto& browser = Make(host.get());
    browser.ShowBrowser(true);
    area = QRect(0, 0, 400, 300);
    ASSERT_TRUE(WaitFor([&] { return browser.IsShown(); }));
    LoadPage("windows.html");
    // In order: once the web address has come through, so would the two before it have.
    for (const char* id : {"file", "scheme", "web"}) ClickAsUser(id);
    ASSERT_TRUE(WaitFor([&] { return !openedExternally.empty(); }));
    EXPECT_EQ(openedExternally, std::vector<std::string>{"https://127.0.0.1:9/new/window.html"});
    EXPECT_EQ(Eval("document.title"), "Windows");
}

TEST_F(QtWebEngineBrowserControllerTest, ACustomSchemeNoLongerInterceptedFailsToLoadInsteadOfVanishing) {
    auto& browser = Make(host.get());
    LoadPage("links.html");
    browser.AddUrlScheme(kPageScheme);
    browser.RemoveAllUrlScheme();
    Click("custom");
    EXPECT_TRUE(WaitFor([&] { return loadErrors == 1; }));
    EXPECT_TRUE(messages.empty());
}

TEST_F(QtWebEngineBrowserControllerTest, WithoutAWindowPagesStillLoadAndRunScripts) {
    testsupport::LogCapture::Current().Clear();
    auto& browser = Make(nullptr);
    browser.ShowBrowser(true);
    LoadPage("links.html");
    EXPECT_FALSE(browser.IsShown());
    EXPECT_TRUE(
        testsupport::LogCapture::Current().Contains("OnLoadFinished:url=" + Url("links.html") + ", statusCode=200"));
    // Values come back as text; a thrown exception is an error, not an empty result.
    EXPECT_EQ(Eval("document.querySelectorAll('a').length"), "3");
    EXPECT_EQ(Eval("var shown = {a: [1, 'b']}; shown"), R"({"a":[1,"b"]})");
    EXPECT_EQ(Eval("throw new Error('broken page')"), "error: resultCode=1: Error: broken page");

    browser.LoadUrl(Url("missing.html"));
    EXPECT_TRUE(WaitFor([&] { return loadErrors == 1; }));
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("OnPageErrorReceived:-6:"));
}

TEST_F(QtWebEngineBrowserControllerTest, HistoryGoesBackAndForward) {
    std::ofstream(folder / "second.html") << "<!DOCTYPE html><title>Second</title>";
    auto& browser = Make(nullptr);
    LoadPage("links.html");
    EXPECT_FALSE(browser.CanGoBack());
    LoadPage("second.html");
    ASSERT_TRUE(browser.CanGoBack());
    browser.GoBack();
    ASSERT_TRUE(WaitFor([&] { return loaded == 3; }));
    EXPECT_EQ(Eval("document.title"), "Links");
    EXPECT_TRUE(browser.CanGoForward());
    browser.GoForward();
    ASSERT_TRUE(WaitFor([&] { return loaded == 4; }));
    EXPECT_EQ(Eval("document.title"), "Second");
    browser.ClearCache();
}

// Test processes and runs of the app work side by side under one application name: a disk cache in the folder of
// that name would be theirs to share, and one that rewrites its mapped files kills the others. Clearing the cache
// opens Chromium's shader cache too.
TEST_F(QtWebEngineBrowserControllerTest, KeepsNoCacheInTheFolderOfTheApplicationsName) {
    const std::filesystem::path shared =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/QtWebEngine";
    std::filesystem::remove_all(shared);
    auto& browser = Make(nullptr);
    browser.ClearCache();
    LoadPage("links.html");
    EXPECT_EQ(Eval("document.title"), "Links");
    EXPECT_FALSE(std::filesystem::exists(shared));
}

// A page of the assets reads, frames and shows the assets' files, and none outside them however it names one.
TEST_F(QtWebEngineBrowserControllerTest, APageReachesTheFilesOfTheAssetsAndNoOther) {
    std::filesystem::create_directories(outside);
    std::ofstream(folder / "inside.txt") << "packaged text";
    std::ofstream(outside / "secret.txt") << "the user's secret";
    constexpr const char* kPicture =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
    std::ofstream(folder / "inside.svg") << kPicture;
    std::ofstream(outside / "secret.svg") << kPicture;
    std::filesystem::create_symlink(outside / "secret.txt", folder / "linked.txt");
    const std::string secret = Url("../" + outside.filename().string() + "/secret.txt");
    std::ofstream(folder / "reads.html") << R"(<!DOCTYPE html><html><head><title>Reads</title><script>
function read(address) {
  try {
    var request = new XMLHttpRequest();
    request.open('GET', address, false);
    request.send();
    return request.responseText;
  } catch (refused) {
    return 'refused';
  }
}
function frameText(id) {
  try {
    return document.getElementById(id).contentDocument.body.textContent;
  } catch (refused) {
    return 'refused';
  }
}
var reads = [read('inside.txt'), read(')" << platform::WebRequest::ToAbsoluteUri((outside / "secret.txt").string())
                                         << R"(')];
</script></head><body>
<iframe id="inside" src="inside.txt"></iframe>
<iframe id="outside" src=")" << platform::WebRequest::ToAbsoluteUri((outside / "secret.txt").string())
                                         << R"("></iframe>
<img id="insidePicture" src="inside.svg">
<img id="outsidePicture" src=")" << platform::WebRequest::ToAbsoluteUri((outside / "secret.svg").string())
                                         << R"(">
</body></html>)";
    testsupport::LogCapture::Current().Clear();
    Make(nullptr);
    LoadPage("reads.html");
    EXPECT_EQ(Eval("reads"), R"(["packaged text","refused"])") << "the page's own script";

    const struct {
        std::string script;
        std::string answer;
    } cases[] = {
        {"read('" + Url("inside.txt") + "')", "packaged text"},
        {"read('linked.txt')", "refused"},
        {"read('" + secret + "')", "refused"},
        {"read('" + Url("%2e%2e/" + outside.filename().string() + "/secret.txt") + "')", "refused"},
        {"read('" + Url("..%2F" + outside.filename().string() + "%2Fsecret.txt") + "')", "refused"},
        {"frameText('inside')", "packaged text"},
        {"frameText('outside')", "refused"},
        {"document.getElementById('insidePicture').naturalWidth", "8"},
        {"document.getElementById('outsidePicture').naturalWidth", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.script), c.answer) << c.script;
    }
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains(
        "A file outside the packaged assets is not loaded: " +
        platform::WebRequest::ToAbsoluteUri((outside / "secret.txt").string())));
    EXPECT_EQ(loadErrors, 0);
}

// Neither a link in a page nor the application opens a page outside the assets.
TEST_F(QtWebEngineBrowserControllerTest, ANavigationToAFileOutsideTheAssetsIsRefused) {
    std::filesystem::create_directories(outside);
    const std::string page = "<!DOCTYPE html><title>Outside</title>";
    std::ofstream(outside / "outside.html") << page;
    std::ofstream(folder / "second.html") << "<!DOCTYPE html><title>Second</title>";
    const std::string away = platform::WebRequest::ToAbsoluteUri((outside / "outside.html").string());
    std::ofstream(folder / "away.html") << R"(<!DOCTYPE html><html><head><title>Away</title></head><body>
<a id="outside" href=")" << away << R"(">outside</a><a id="inside" href="second.html">inside</a></body></html>)";
    testsupport::LogCapture::Current().Clear();
    auto& browser = Make(nullptr);
    LoadPage("away.html");
    Click("outside");
    ASSERT_TRUE(WaitFor([&] { return loadErrors == 1; }));
    EXPECT_NE(Eval("document.title"), "Outside");
    browser.LoadUrl(away);
    ASSERT_TRUE(WaitFor([&] { return loadErrors == 2; }));
    EXPECT_NE(Eval("document.title"), "Outside");
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(
        testsupport::LogCapture::Current().Contains("A file outside the packaged assets is not loaded: " + away));

    LoadPage("away.html");
    Click("inside");
    EXPECT_TRUE(WaitFor([&] { return loaded == 3; }));
    EXPECT_EQ(Eval("document.title"), "Second");
}

// A remote page reaches no file:, not even one of the assets.
TEST_F(QtWebEngineBrowserControllerTest, ARemotePageReachesNoFile) {
    std::ofstream(folder / "inside.txt") << "packaged text";
    std::ofstream(folder / "second.html") << "<!DOCTYPE html><title>Second</title>";
    const std::string text = Url("inside.txt");
    platform::LocalHttpServer server;
    server.ServePage("/remote.html", R"(<!DOCTYPE html><html><head><title>Remote</title><script>
var read;
try {
  var request = new XMLHttpRequest();
  request.open('GET', ')" + text + R"(', false);
  request.send();
  read = request.responseText;
} catch (refused) {
  read = 'refused';
}
</script></head><body><iframe id="frame" src=")" +
                                         text + R"("></iframe>
<a id="inside" href=")" + Url("second.html") +
                                         R"(">inside</a></body></html>)");
    auto& browser = Make(nullptr);
    const int before = loaded;
    browser.LoadUrl(server.Url("/remote.html"));
    ASSERT_TRUE(WaitFor([&] { return loaded > before; }));
    EXPECT_EQ(Eval("read"), "refused");
    // The frame stays empty: the file's text never reaches the page.
    EXPECT_EQ(Eval("document.getElementById('frame').contentDocument.body.textContent"), "");
    Click("inside");
    Settle();
    EXPECT_EQ(Eval("document.title"), "Remote");
}

}  // namespace
