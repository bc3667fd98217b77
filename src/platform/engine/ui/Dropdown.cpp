/*
 * Keeps the chosen index, the caption and a popup list in step. Show builds the popup under the
 * root canvas: first a blocker that covers the canvas, then a list with one button per option. A
 * click on an item goes through Hide and then SetValue, which clamps the index, redraws the
 * caption and raises the event. list_ and blocker_ tie Show to Hide, and list_ alone decides
 * IsExpanded.
 */
#include "platform/engine/ui/Dropdown.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace platform {

namespace {

// Fills the parent rectangle.
void Stretch(RectTransform& rect) {
    rect.SetAnchorMin(Vector2::zero());
    rect.SetAnchorMax(Vector2::one());
    rect.SetSizeDelta(Vector2::zero());
    rect.SetAnchoredPosition(Vector2::zero());
}

}  // namespace

void Dropdown::Set(int value, bool notify) {
    // std::clamp needs a low bound no greater than the high one, so an empty list is handled
    // apart. With three options, 7 becomes 2 and -1 becomes 0.
    const int clamped = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    // Setting the current index again neither redraws the caption nor raises the event, so an edit
    // to the chosen option's text needs RefreshShownValue.
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    // The caption is refreshed before the event, so listeners already find it showing the new
    // option.
    RefreshShownValue();
    if (notify) {
        onValueChanged.Raise(value_);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        options.push_back({text, nullptr});
    }
    // The first option added to an empty dropdown becomes the chosen one while value_ stays 0, so
    // the caption must be redrawn here.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& added) {
    options.insert(options.end(), added.begin(), added.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly rather than through Set, so clearing raises no onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // options is public and can shrink without value_ following; an index past the end then gives
    // a blank caption.
    const OptionData* shown = value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
    if (Text* caption = captionText.Get()) {
        caption->text = shown ? shown->text : "";
    }
    if (Image* picture = captionImage.Get()) {
        picture->sprite = shown ? shown->image : nullptr;
        picture->SetEnabled(shown != nullptr && shown->image != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left && IsInteractable()) {
        Show();
    }
}

void Dropdown::Show() {
    Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    auto* own = dynamic_cast<RectTransform*>(&transform());
    // A second Show while the list is open must stop here, or it would overwrite the references
    // that Hide needs to remove the first popup.
    if (IsExpanded() || options.empty() || canvas == nullptr || own == nullptr) {
        return;
    }
    RectTransform& root = canvas->rootCanvas().rectTransform();
    Scene& scene = sceneObject().scene();

    RectTransform& blocker = RectTransform::Create(scene, "Blocker", &root);
    Stretch(blocker);
    // Transparent, yet still a graphic for the pointer ray to hit, so clicks beside the list reach
    // the blocker's button.
    blocker.sceneObject().AddComponent<Image>().color = Color::clear();
    blocker.sceneObject().AddComponent<Button>().onClick.Subscribe([this] { Hide(); });
    blocker_ = &blocker.sceneObject();

    const Rect area = own->rect();
    RectTransform& list = RectTransform::Create(scene, "Dropdown List", &root);
    // With its pivot at the top left and its position at the dropdown's bottom left corner, the
    // list hangs directly below. A 160 by 30 dropdown with four options gives a size of 160 by
    // 120.
    list.SetPivot({0.0f, 1.0f});
    list.SetSizeDelta({area.width, area.height * static_cast<float>(options.size())});
    list.SetPosition(own->TransformPoint(Vector3(area.xMin(), area.yMin(), 0.0f)));
    list.SetRotation(own->rotation());
    list.sceneObject().AddComponent<Image>();
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        CreateItem(list, i, area.height);
    }
    list_ = &list.sceneObject();
    // The order matters: the list is moved last, so it comes after the blocker and lies in front
    // of it. Reversed, the blocker would take the clicks meant for the items.
    for (SceneObject* object : {&blocker.sceneObject(), &list.sceneObject()}) {
        object->SetLayer(sceneObject().layer());
        object->transform().SetAsLastSibling();
    }
}

void Dropdown::CreateItem(RectTransform& list, int index, float height) {
    Scene& scene = sceneObject().scene();
    RectTransform& item =
        RectTransform::Create(scene, "Item " + std::to_string(index) + ": " + options[index].text, &list);
    // Anchored along the list's top edge, the item takes the list's full width and is moved down
    // by its index: at height 30, item 2 sits at -60.
    item.SetAnchorMin({0.0f, 1.0f});
    item.SetAnchorMax({1.0f, 1.0f});
    item.SetPivot({0.5f, 1.0f});
    item.SetSizeDelta({0.0f, height});
    item.SetAnchoredPosition({0.0f, -height * static_cast<float>(index)});
    item.sceneObject().SetLayer(sceneObject().layer());
    item.sceneObject().AddComponent<Image>();
    item.sceneObject().AddComponent<Button>().onClick.Subscribe([this, index] {
        // The list closes first, so onValueChanged listeners find IsExpanded false. Picking the
        // option already chosen only closes the list.
        Hide();
        SetValue(index);
    });
    RectTransform& label = RectTransform::Create(scene, "Item Label", &item);
    Stretch(label);
    label.sceneObject().SetLayer(sceneObject().layer());
    Text& text = label.sceneObject().AddComponent<Text>();
    if (const Text* caption = captionText.Get()) {
        text.font = caption->font;
        text.fontSize = caption->fontSize;
        text.fontStyle = caption->fontStyle;
        text.color = caption->color;
    }
    text.alignment = TextAnchor::MiddleCenter;
    text.text = options[index].text;
}

void Dropdown::Hide() {
    // Does nothing for a part that is not there, so it may be called when the list is closed.
    // Clearing both references lets Show open a new popup.
    for (Ref<SceneObject>* part : {&list_, &blocker_}) {
        if (SceneObject* object = part->Get()) {
            object->SetActive(false);
            Scene::Destroy(*object);
        }
        *part = nullptr;
    }
}

void Dropdown::OnDisable() {
    // The popup hangs under the root canvas, not under this object, so it would stay on screen if
    // it were not closed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Dump(nlohmann::json& out) const {
    Selectable::Dump(out);
    out["value"] = value_;
    auto& texts = out["options"] = nlohmann::json::array();
    for (const OptionData& option : options) {
        texts.push_back(option.text);
    }
}

}  // namespace platform
