/*
 * Checks that a dialog shows its texts, answers a press through its callback once and leaves the
 * scene on the next frame. Buttons are pressed by raising their click event, so no input is
 * simulated. The panel's objects can still be found until RunFrame, which is what lets a test
 * press twice.
 */
#include "app/SceneAlertDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

using QUVO_Base::SceneAlertDialog;

namespace {

class SceneAlertDialogTest : public ::testing::Test {
  protected:
    platform::SceneObject* Find(const std::string& name) {
        return engine.scene().Find(std::string(SceneAlertDialog::kObjectName) + "/Canvas/Shade/Panel/" + name);
    }
    void Press(const std::string& name) { Find(name)->GetComponent<platform::Button>()->onClick.Raise(); }
    std::string TextOf(const std::string& name) { return Find(name)->GetComponentInChildren<platform::Text>()->text; }

    // Declared before dialogs, which is built from this engine's scene and so has to be destroyed
    // first.
    platform::Engine engine;
    SceneAlertDialog dialogs{engine.scene()};
    std::vector<int> answers;
};

TEST_F(SceneAlertDialogTest, TwoButtonsReportThePressedIndexOnce) {
    for (const int pressed : {0, 1}) {
        answers.clear();
        dialogs.ShowDialog("Delete the map cache", "The stored map will be removed.", "Delete", "Cancel",
                           [this](int index) { answers.push_back(index); });
        EXPECT_EQ(TextOf("Title"), "Delete the map cache");
        EXPECT_EQ(TextOf("Button0"), "Delete");
        EXPECT_EQ(TextOf("Button1"), "Cancel");
        Press("Button" + std::to_string(pressed));
        // A second press before the panel is gone is no second answer.
        Press("Button" + std::to_string(1 - pressed));
        // With 0 pressed first the answers are {0}; the press on Button1 that follows adds
        // nothing.
        EXPECT_EQ(answers, std::vector<int>{pressed});
        engine.RunFrame(1.0 / 30);
        EXPECT_EQ(engine.scene().Find(SceneAlertDialog::kObjectName), nullptr);
    }
}

TEST_F(SceneAlertDialogTest, OneButtonClosesWithItsCallback) {
    int closed = 0;
    dialogs.ShowDialog("Positioning", "Positioning cannot be used.", "OK", [&closed] { ++closed; });
    // The one-button form names its button without an index.
    EXPECT_EQ(Find("Button0"), nullptr);
    EXPECT_EQ(TextOf("Button"), "OK");
    Press("Button");
    Press("Button");
    EXPECT_EQ(closed, 1);
}

}  // namespace
