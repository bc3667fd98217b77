/*
 * Drives a whole engine with queued pointer input and checks what the widgets make of it: which
 * objects a ray hits, which callbacks run and in what order, and what state, tint, sprite or
 * caption is left. The canvas starts at the screen's lower left corner, so positions given to
 * boxes on it are also the coordinates the pointer helpers take. Handlers write into one shared
 * log; comparing it whole shows that the expected calls came and that no others did. The pointer
 * helpers queue an event and then run a frame, so results can be read right after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"

using namespace platform;
using Log = std::vector<std::string>;

namespace {

class UiEventsTest : public uitest::UiFixture {
  protected:
    // The box gets a picture for rays to hit and a button that logs its clicks. The callback keeps
    // the name pointer, not a copy of the text, so the name must outlive the button; the tests
    // pass string literals.
    Button& MakeButton(const char* name, Vector2 lowerLeft, Vector2 size) {
        RectTransform& rect = Box(name, *canvasRect, lowerLeft, size);
        rect.sceneObject().AddComponent<Image>();
        Button& button = rect.sceneObject().AddComponent<Button>();
        // With no fade the tint jumps to its new colour, so a test can compare it exactly after
        // one frame. The fade test sets its own duration afterwards.
        button.colors.fadeDuration = 0.0f;
        button.onClick.Subscribe([this, name] { log.push_back(std::string(name) + ".click"); });
        return button;
    }

    Log log;
};

// Records the drag events it gets.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    // Must be set before the first drag, as the handlers use it without a null check.
    Log* log = nullptr;
    void OnBeginDrag(PointerEventData& data) override { log->push_back("begin " + data.position.ToString()); }
    void OnDrag(PointerEventData& data) override { log->push_back("drag " + data.delta.ToString()); }
    void OnEndDrag(PointerEventData&) override { log->push_back("end"); }
};

}  // namespace

// The button covers 100..300 by 100..200 and the popup 250..350 by 150..250, so (260, 160) lies in
// both, while (150, 150) lies in the button alone.
TEST_F(UiEventsTest, RaycastFindsAllHitsFrontToBackAndSkipsPicturesThatCatchNoRays) {
    Button& button = MakeButton("button", {100, 100}, {200, 100});
    button.sceneObject().SetLayer(5);
    RectTransform& label = Box("label", button.transform(), {0, 0}, {200, 100});
    label.sceneObject().AddComponent<Image>().raycastTarget = false;
    RectTransform& otherCanvas = RectTransform::Create(scene, "popupCanvas");
    // The higher sorting order puts this canvas in front of the fixture's, which is why its popup
    // comes first in the hits.
    otherCanvas.sceneObject().AddComponent<Canvas>().sortingOrder = 2;
    Box("popup", otherCanvas, {250, 150}, {100, 100}).sceneObject().AddComponent<Image>();

    const auto hits = events->RaycastAll({260, 160});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "popup");
    EXPECT_EQ(hits[1].gameObject->name, "button");
    EXPECT_EQ(hits[1].layer, 5);

    // The label over the button lets the click through; the popup, which catches rays, does not.
    Click({150, 150});
    Click({260, 160});
    // The second click lands on the popup, which has no click handler. It is swallowed there
    // instead of falling through to the button, so the log still holds one entry.
    EXPECT_EQ(log, (Log{"button.click"}));

    // A canvas group that stops rays lets the clicks reach what lies beneath.
    otherCanvas.sceneObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    Click({260, 160});
    EXPECT_EQ(log, (Log{"button.click", "button.click"}));
    EXPECT_TRUE(events->RaycastAll({50, 50}).empty());
}

TEST_F(UiEventsTest, ClickNeedsPressAndReleaseOnTheSameHandlerWithoutADrag) {
    MakeButton("a", {0, 0}, {100, 100});
    MakeButton("b", {200, 0}, {100, 100});
    RectTransform& area = Box("area", *canvasRect, {0, 300}, {300, 300});
    area.sceneObject().AddComponent<Image>();
    area.sceneObject().AddComponent<DragRecorder>().log = &log;

    // Pressed on one button and released on the other: neither may click.
    Press({50, 50});
    Release({250, 50});
    EXPECT_TRUE(log.empty());

    // A click that goes down and up between two frames still clicks.
    engine.input().QueueButton(0, true, {250, 50});
    engine.input().QueueButton(0, false, {250, 50});
    // Both events wait in the queue before any frame has run, so this fails if the input merely
    // looks at the button's state once a frame.
    engine.RunFrames(2, 0.02);
    EXPECT_EQ(log, (Log{"b.click"}));
    log.clear();

    // A right-button click does not press a button.
    Press({50, 50}, 1);
    Release({50, 50}, 1);
    EXPECT_TRUE(log.empty());

    // The move from x = 10 to 15 stays within the drag threshold and logs nothing. The move to 40
    // begins the drag, and its delta counts from the last pointer position, not from the press: 40
    // - 15 = 25. The repeated move has no delta and gives no event. The release at (60, 320) first
    // delivers the remaining (20, 10) as a drag, then the end.
    Press({10, 310});
    Move({15, 310});
    Move({40, 310});
    Move({40, 310});
    Release({60, 320});
    EXPECT_EQ(log, (Log{"begin (40.00, 310.00)", "drag (25.00, 0.00)", "drag (20.00, 10.00)", "end"}));
}

TEST_F(UiEventsTest, ColourTintFollowsTheButtonState) {
    Button& button = MakeButton("button", {100, 100}, {100, 100});
    button.colors.highlightedColor = Color(0.9f, 0.9f, 0.9f);
    button.colors.pressedColor = Color(0.5f, 0.5f, 0.5f);
    button.colors.selectedColor = Color(0.8f, 0.8f, 0.8f);
    button.colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    const Graphic& graphic = *button.targetGraphic;
    using State = Selectable::SelectionState;
    // Checks the state and the tint together, since a state could change without its colour being
    // applied.
    auto expect = [&](State state, Color tint) {
        EXPECT_EQ(button.currentSelectionState(), state);
        EXPECT_EQ(graphic.tint(), tint);
    };
    engine.RunFrame(0.02);
    expect(State::Normal, Color::white());
    Move({150, 150});
    expect(State::Highlighted, Color(0.9f, 0.9f, 0.9f));
    Press({150, 150});
    expect(State::Pressed, Color(0.5f, 0.5f, 0.5f));
    Release({150, 150});
    // The pointer is still over the button here, so this also shows that the selected state wins
    // over the highlighted one.
    expect(State::Selected, Color(0.8f, 0.8f, 0.8f));
    button.SetInteractable(false);
    // No frame runs between the call and this check: SetInteractable has to apply the state at
    // once. The canvas group below is given a frame first.
    expect(State::Disabled, Color(0.2f, 0.2f, 0.2f, 0.5f));
    Click({150, 150});
    EXPECT_EQ(log, (Log{"button.click"}));

    // A canvas group above locks it too; lifting the lock brings the selected state back in the next frame.
    button.SetInteractable(true);
    // Takes the pointer off the button, so that hovering plays no part in the states that follow.
    Move({500, 500});
    CanvasGroup& group = canvasRect->sceneObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    engine.RunFrame(0.02);
    expect(State::Disabled, Color(0.2f, 0.2f, 0.2f, 0.5f));
    group.interactable = true;
    engine.RunFrame(0.02);
    expect(State::Selected, Color(0.8f, 0.8f, 0.8f));
    // Pressing elsewhere deselects it.
    Click({500, 500});
    expect(State::Normal, Color::white());
}

TEST_F(UiEventsTest, ColourTintFadesOverTheFadeDuration) {
    Button& button = MakeButton("button", {0, 0}, {100, 100});
    button.colors.fadeDuration = 0.1f;
    button.colors.highlightedColor = Color(0.0f, 0.0f, 0.0f);
    // The frame run by this move starts the fade but adds nothing to it. After the next 0.05 of
    // 0.1 seconds the tint is halfway from white to black, 0.5; had the move's 0.02 counted, it
    // would be 0.3.
    Move({50, 50});
    engine.RunFrame(0.05);
    EXPECT_NEAR(button.targetGraphic->tint().r, 0.5f, 1e-4f);
    engine.RunFrame(0.05);
    // An exact comparison: the fade must end on the target colour itself, not close to it.
    EXPECT_EQ(button.targetGraphic->tint(), Color(0.0f, 0.0f, 0.0f));
}

TEST_F(UiEventsTest, SpriteSwapShowsTheStatePicture) {
    Button& button = MakeButton("button", {0, 0}, {100, 100});
    button.transition = Selectable::Transition::SpriteSwap;
    auto normal = Sprite::Create(std::make_shared<Texture2D>(2, 2));
    button.image()->sprite = normal;
    // Pressed and disabled get pictures of their own, while the selected state is left without one
    // to test the fallback. The checks read activeSprite, because the state's picture is shown
    // without replacing the image's own sprite.
    button.spriteState.pressedSprite = Sprite::Create(std::make_shared<Texture2D>(4, 4));
    button.spriteState.disabledSprite = Sprite::Create(std::make_shared<Texture2D>(8, 8));
    Press({50, 50});
    EXPECT_EQ(button.image()->activeSprite(), button.spriteState.pressedSprite);
    Release({50, 50});
    // No selected picture: the image's own sprite.
    EXPECT_EQ(button.image()->activeSprite(), normal);
    button.SetInteractable(false);
    EXPECT_EQ(button.image()->activeSprite(), button.spriteState.disabledSprite);
}

TEST_F(UiEventsTest, EventTriggerCallsTheEntriesOfEachEventType) {
    Button& button = MakeButton("button", {0, 0}, {100, 100});
    // The label covers the lower left quarter of the button, so (25, 25) hits the label and (75,
    // 75) the button alone.
    RectTransform& label = Box("label", button.transform(), {0, 0}, {50, 50});
    label.sceneObject().AddComponent<Text>().text = "tap";
    EventTrigger& trigger = label.sceneObject().AddComponent<EventTrigger>();
    // The two click entries are added with another type between them, to show that entries of one
    // type run in the order they were added.
    const std::pair<EventTriggerType, const char*> entries[] = {{EventTriggerType::PointerDown, "down"},
                                                                {EventTriggerType::PointerClick, "click1"},
                                                                {EventTriggerType::PointerUp, "up"},
                                                                {EventTriggerType::PointerClick, "click2"}};
    for (const auto& [type, name] : entries) {
        // The name is copied into the callback as a string. A question mark is appended when the
        // event data is not pointer data, which would make the log comparison fail.
        trigger.AddEntry(type).callback.Subscribe([this, name = std::string(name)](BaseEventData& data) {
            log.push_back(name + (dynamic_cast<PointerEventData*>(&data) ? "" : "?"));
        });
    }
    Click({25, 25});
    // The trigger takes the events of its object; the button under it is not clicked.
    EXPECT_EQ(log, (Log{"down", "up", "click1", "click2"}));
    log.clear();
    Click({75, 75});
    EXPECT_EQ(log, (Log{"button.click"}));
}

TEST_F(UiEventsTest, TogglesInAGroupKeepOneOn) {
    ToggleGroup& group = canvasRect->sceneObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        RectTransform& rect = Box(("t" + std::to_string(i)).c_str(), *canvasRect, {i * 100.0f, 0}, {50, 50});
        rect.sceneObject().AddComponent<Image>();
        Toggle& toggle = rect.sceneObject().AddComponent<Toggle>();
        // The group is set before the callback is subscribed, so anything logged comes from a
        // later change.
        toggle.SetGroup(&group);
        toggle.onValueChanged.Subscribe([this, i](bool on) { log.push_back(std::to_string(i) + (on ? "on" : "off")); });
        toggles.push_back(&toggle);
    }
    engine.RunFrame(0.02);
    // No toggle was switched on by the test. A group that does not allow all to be off turns its
    // first one on by the end of the first frame.
    EXPECT_EQ(log, (Log{"0on"}));
    Click({125, 25});
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ(log, (Log{"0on", "0off", "1on"}));
    // The last one on stays on.
    Click({125, 25});
    EXPECT_TRUE(toggles[1]->isOn());
    group.allowSwitchOff = true;
    Click({125, 25});
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiEventsTest, DropdownShowsTheChosenOptionAndTellsChanges) {
    RectTransform& rect = Box("drop", *canvasRect, {100, 300}, {200, 40});
    rect.sceneObject().AddComponent<Image>();
    Dropdown& dropdown = rect.sceneObject().AddComponent<Dropdown>();
    Text& caption = Box("caption", rect, {0, 0}, {200, 40}).sceneObject().AddComponent<Text>();
    // The caption covers the whole dropdown, so it must let rays through for the click at its
    // centre to reach the dropdown.
    caption.raycastTarget = false;
    dropdown.captionText = &caption;
    dropdown.onValueChanged.Subscribe([this](int value) { log.push_back(std::to_string(value)); });
    dropdown.AddOptions({"2km", "3km", "4km"});
    EXPECT_EQ(caption.text, "2km");

    // Open the list and choose the third option: items are 40 high below the dropdown.
    Click({200, 320});
    ASSERT_TRUE(dropdown.IsExpanded());
    // The third item spans 180..220 in height, two items of 40 below the dropdown's lower edge at
    // 300; the click at 300 - 80 - 20 = 200 hits its middle.
    Click({200, 300 - 40 * 2 - 20});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.text, "4km");
    // A click outside the list closes it without a change.
    Click({200, 320});
    Click({700, 500});
    EXPECT_FALSE(dropdown.IsExpanded());

    // There is no option 7, and the last one, 2, is already chosen, so no change is told. The
    // silent call then updates the caption but not the log, which keeps its single entry from the
    // click.
    dropdown.SetValue(7);
    dropdown.SetValueWithoutNotify(0);
    EXPECT_EQ(caption.text, "2km");
    EXPECT_EQ(log, (Log{"2"}));
}

TEST_F(UiEventsTest, ScrollRectDragsContentWithinItsEdges) {
    RectTransform& view = Box("view", *canvasRect, {0, 0}, {200, 200});
    view.sceneObject().AddComponent<Image>();
    ScrollRect& scroll = view.sceneObject().AddComponent<ScrollRect>();
    RectTransform& content = Box("content", view, {0, 0}, {200, 600});
    scroll.content = &content;
    scroll.horizontal = false;
    EXPECT_EQ(scroll.normalizedPosition(), Vector2(0, 0));
    scroll.SetVerticalNormalizedPosition(1.0f);
    // At 1 the tops meet: 200 units of view less 600 of content puts the content's lower edge at
    // -400. At 0 the lower edges meet.
    EXPECT_EQ(content.anchoredPosition(), Vector2(0, -400));

    // The drag counts from where it began, past the threshold: the content moves up 120 of its 400 hidden units.
    Press({100, 100});
    Move({100, 130});
    Move({100, 250});
    Release({100, 250});
    // The drag begins at y = 130, so going to 250 moves the content by 120, from -400 to -280, and
    // 280 / 400 = 0.7. Counted from the press at 100 it would have moved 150.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.7f, 1e-5f);
    // Dragging on past the content's lower edge stops there, and sideways it does not move.
    Press({100, 10});
    Move({150, 50});
    // This asks for 549 units while 280 are left, so the content must stop at its edge. The
    // pointer also leaves the view, and the drag goes on regardless.
    Move({150, 599});
    Release({150, 599});
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-5f);
    EXPECT_EQ(content.anchoredPosition().x, 0.0f);
}
