/*
 * Drives a time panel of three toggles and records the codes it reports. The fixture wires the
 * toggles while the root is off, wakes the panel and then subscribes a recorder, so the tests can
 * compare the panel's state with the exact sequence of reports.
 */
#include "hazard_map_screen/SelectTimePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

using namespace QUVO_Base;

namespace {

class SelectTimePanelTest : public ::testing::Test {
  protected:
    SelectTimePanelTest() {
        auto& root = platform::RectTransform::Create(engine.scene(), "selectTimePanel");
        root.sceneObject().SetActive(false);
        panel = &root.sceneObject().AddComponent<SelectTimePanel>();
        for (int i = 0; i < 3; ++i) {
            auto& object = platform::RectTransform::Create(engine.scene(), "time" + std::to_string(i), &root);
            toggles.push_back(&object.sceneObject().AddComponent<platform::Toggle>());
            panel->toggleTimes.emplace_back(toggles.back());
        }
        root.sceneObject().SetActive(true);
        // The recorder is the first subscriber, and it captures the fixture, whose list it appends
        // to.
        panel->OnTimeSelected.Subscribe([this](const std::string& code) { selected.push_back(code); });
    }

    platform::Engine engine;
    platform::Ref<SelectTimePanel> panel;
    std::vector<platform::Toggle*> toggles;
    std::vector<std::string> selected;
};

// Selection by index and a direct switch of a toggle both report: index 0 gives "21", then toggle
// 2 gives "23" and turns toggle 0 off. Valid indices here are 0 to 2, so 3 throws.
TEST_F(SelectTimePanelTest, OneToggleAtATimeReportsItsCode) {
    panel->SetSelectCodes({"21", "22", "23"});
    panel->SelectTimeNum(0);
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(panel->currToggle(), toggles[2]);
    // Switching a toggle off reports nothing.
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(selected, (std::vector<std::string>{"21", "23"}));

    panel->ResetTimeNum();
    EXPECT_EQ(panel->currToggle(), nullptr);
    for (auto* toggle : toggles) {
        EXPECT_FALSE(toggle->isOn());
    }
    EXPECT_THROW(panel->SelectTimeNum(3), platform::ArgumentException);
}

// With one code for three toggles, index 1 has no entry, and switching that toggle on must neither
// report nor throw.
TEST_F(SelectTimePanelTest, AToggleWithoutACodeReportsNothingAndNoError) {
    panel->SetSelectCodes({"21"});
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(selected.empty());
    // The handler's failure stays in the panel too.
    panel->OnTimeSelected.Subscribe([](const std::string&) { throw std::runtime_error("layer missing"); });
    EXPECT_NO_THROW(panel->SelectTimeNum(0));
    // The recorder ran before the throwing handler, so "21" is in the list although the second
    // handler failed.
    EXPECT_EQ(selected, std::vector<std::string>{"21"});
}

// The single "22" comes from the selection; hiding, showing and the switching off that goes with
// it add no report.
TEST_F(SelectTimePanelTest, ShowingThePanelSwitchesEveryToggleOff) {
    panel->SetSelectCodes({"21", "22", "23"});
    panel->SelectTimeNum(1);
    panel->SetVisibility(false);
    panel->SetVisibility(true);
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(panel->currToggle(), nullptr);
    EXPECT_EQ(selected, std::vector<std::string>{"22"});
}

}  // namespace
