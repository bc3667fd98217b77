#include "platform/qt/GlWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/QtTestApplication.h"

using namespace platform;

TEST(GlWindow, HidingPausesTheEngineButTheWindowsOwnDestructionDoesNot) {
    ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "window tests need an X display (xvfb-run)";
    Engine engine;
    auto window = std::make_unique<GlWindow>(engine);
    window->resize(64, 48);
    window->show();
    EXPECT_FALSE(engine.isPaused());
    window->hide();
    EXPECT_TRUE(engine.isPaused());
    window->show();
    EXPECT_FALSE(engine.isPaused());
    // Destroyed while shown, as an error at start-up does: the hiding that QWindow reports comes from an object
    // that is no GlWindow any more.
    window.reset();
    EXPECT_FALSE(engine.isPaused());
}
