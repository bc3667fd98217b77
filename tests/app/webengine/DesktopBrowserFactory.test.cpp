#include "app/DesktopBrowserFactory.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/qt/GlWindow.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/webengine/QtWebEngineBrowserController.h"
#include "platform/qt/webengine/WebViewWait.h"

using namespace QUVO_Base;
using platform::RectTransform;
using platform::Vector2;

namespace {

// The web view lies on the browser panel's area of the engine window, whose screen counts from the lower left and
// Qt's window from the upper left.
TEST(DesktopBrowserFactory, TheWebViewCoversThePanelsAreaWhereverItMovesAndHowEverTheWindowIsSized) {
    DesktopBrowserFactory::BeforeApplication();
    ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "the web view needs an X display";
    platform::Engine engine;
    platform::GlWindow host(engine);
    host.resize(640, 480);
    host.show();
    ASSERT_TRUE(testsupport::WebViewWait::Until([&] { return engine.screen().height() == 480; }));

    auto& canvas = RectTransform::Create(engine.scene(), "Canvas");
    canvas.sceneObject().AddComponent<platform::Canvas>();
    auto& area = RectTransform::Create(engine.scene(), "Page", &canvas);
    area.SetAnchorMin(Vector2::zero());
    area.SetAnchorMax(Vector2::zero());
    area.SetPivot(Vector2::zero());
    area.SetSizeDelta({200, 100});
    area.SetAnchoredPosition({40, 60});
    auto& object = RectTransform::Create(engine.scene(), "BrowserView", &canvas).sceneObject();
    object.SetActive(false);
    auto& panel = object.AddComponent<BrowserView>();
    panel.browserSize = &area;
    panel.createController = DesktopBrowserFactory::Create(&host, HAZARDMAP_SOURCE_DIR "/assets", {});
    object.SetActive(true);
    panel.SetVisibility(false);
    panel.SetVisibility(true);
    engine.RunFrame(0.02);

    auto* view = dynamic_cast<platform::QtWebEngineBrowserController*>(panel.browserCtrl());
    ASSERT_NE(view, nullptr);
    const auto placedAt = [&](QRect expected) {
        return testsupport::WebViewWait::Until([&] { return view->IsShown() && view->Geometry() == expected; });
    };
    EXPECT_TRUE(placedAt({40, 480 - 60 - 100, 200, 100})) << "at " << view->Geometry().y();

    area.SetAnchoredPosition({300, 200});
    engine.RunFrame(0.02);
    EXPECT_TRUE(placedAt({300, 480 - 200 - 100, 200, 100})) << "at " << view->Geometry().y();

    // A taller window keeps the area at its distance from the bottom.
    host.resize(640, 600);
    ASSERT_TRUE(testsupport::WebViewWait::Until([&] { return engine.screen().height() == 600; }));
    engine.RunFrame(0.02);
    EXPECT_TRUE(placedAt({300, 600 - 200 - 100, 200, 100})) << "at " << view->Geometry().y();

    panel.SetVisibility(false);
    EXPECT_EQ(panel.browserCtrl(), nullptr);
}

}  // namespace
