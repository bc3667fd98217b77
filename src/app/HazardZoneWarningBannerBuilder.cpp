/*
 * Builds the banner as two nested panels, a red one with a slightly smaller pale one on top, and
 * hands its zone text and rectangle to the warning component.
 */
#include "app/HazardZoneWarningBannerBuilder.h"

#include "app/PanelStyle.h"
#include "app/SceneUiBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

namespace {

constexpr platform::Color kWarning{0.8f, 0.12f, 0.1f, 1.0f};

}  // namespace

HazardZoneWarningBanner& HazardZoneWarningBannerBuilder::Build(platform::Scene& scene, platform::Transform& area) {
    SceneUiBuilder ui(scene);
    auto& root = ui.Rect("ZoneWarning", area, SceneUiBuilder::kFill);
    auto& warning = root.sceneObject().AddComponent<HazardZoneWarningBanner>();

    auto& edge = ui.Panel("Banner", root, {{0.1f, 0.0f}, {0.9f, 0.0f}}, kWarning);
    // Neither panel takes touches, so they reach what lies beneath.
    edge.raycastTarget = false;
    auto& rect = *edge.rectTransform();
    // With the pivot at the bottom centre, the banner spans 6 to 116 units above the area's edge.
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({0.0f, kHeight});
    rect.SetAnchoredPosition({0.0f, kGap});
    auto& paper = ui.Panel("Paper", rect, SceneUiBuilder::kFill, PanelStyle::kPaper);
    paper.raycastTarget = false;
    // The wider left inset, 8 against 3, makes the red edge thickest there.
    paper.rectTransform()->SetOffsetMin({8.0f, 3.0f});
    paper.rectTransform()->SetOffsetMax({-3.0f, -3.0f});
    PanelStyle::Localize(ui.Label("Title", paper.transform(), {{0.03f, 0.62f}, {0.97f, 1.0f}}, 24,
                                  platform::TextAnchor::MiddleLeft, kWarning),
                         "Txt_Zone_Title");
    warning.txtZones = &ui.Label("Zones", paper.transform(), {{0.03f, 0.0f}, {0.97f, 0.64f}}, 19,
                                 platform::TextAnchor::MiddleLeft, PanelStyle::kInk);
    warning.banner = &rect;
    // Only the banner is hidden; the component sits on the root, which stays active.
    rect.sceneObject().SetActive(false);
    return warning;
}

}  // namespace QUVO_Base
