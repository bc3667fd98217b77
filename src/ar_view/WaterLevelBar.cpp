/*
 * Builds the bar from three parts: a world-space canvas of labels, a quad and a two-colour
 * material. ReBar creates the lasting objects once and then fits geometry, texture repeat and
 * labels to the current field values. Everything has its foot at the object's origin, and the
 * canvas counts in hundredths of a metre while the mesh counts in metres.
 */
#include "ar_view/WaterLevelBar.h"

#include <cmath>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

using platform::Vector2;
using platform::Vector3;

void WaterLevelBar::ReBar() {
    auto* filter = sceneObject().GetComponent<platform::MeshFilter>();
    auto* renderer = sceneObject().GetComponent<platform::MeshRenderer>();
    if (filter == nullptr || renderer == nullptr) {
        throw platform::NullReferenceException("WaterLevelBar: its object has no mesh filter and mesh renderer");
    }
    // mesh_ doubles as the mark that the parts exist: once it is set, labels, material and plate
    // heights are left alone and only the size-dependent steps below run.
    if (!mesh_) {
        CreateLabels();
        if (!filter->mesh) {
            filter->mesh = std::make_shared<platform::Mesh>();
        }
        mesh_ = filter->mesh;
        CreateMaterial();
        renderer->material = material_;
        for (const PlateInfo& info : plateInfos) {
            if (platform::SceneObject* plate = info.plate.Get()) {
                Vector3 position = plate->transform().localPosition();
                // Only the height is replaced; the plate keeps its x and z.
                position.y = info.meter;
                plate->transform().SetLocalPosition(position);
            }
        }
    }
    BuildMesh();
    // One repeat of the texture holds two bands, so a bar of 10 m needs 5 repeats for ten bands of
    // 1 m.
    material_->mainTextureScale = {1.0f, static_cast<float>(barMeter) * 0.5f};
    for (std::size_t i = 0; i < txtList_.size(); ++i) {
        platform::Text& label = *txtList_[i];
        // Label i stands at i + 1 metres: with barMeter 10 the indexes 0 to 8 are shown, 1m to 9m,
        // and the top edge stays without one.
        label.sceneObject().SetActive(static_cast<int>(i) < barMeter - 1);
        // The default 1.2 becomes 12 canvas units; rounding keeps a product just under a whole
        // number from losing a unit.
        label.fontSize = static_cast<int>(std::lround(fontSize * kLabelUnitsPerFontSize));
    }
}

// Each label stands with its bottom on its metre mark, over the band above it, whose colour is the other one.
void WaterLevelBar::CreateLabels() {
    platform::Scene& scene = sceneObject().scene();
    auto& canvasRect = platform::RectTransform::Create(scene, "Labels", &transform());
    canvasRect.sceneObject().SetLayer(sceneObject().layer());
    // A new canvas fits itself to the screen: it is placed once it is a world-space one.
    auto& canvas = canvasRect.sceneObject().AddComponent<platform::Canvas>();
    canvas.renderMode = platform::Canvas::RenderMode::WorldSpace;
    canvas.worldCamera = labelCamera;
    canvasRect.SetLocalRotation(platform::Quaternion::Identity());
    // Brings 100 canvas units back to 1 m, so a barWidth of 0.5 is 50 units wide.
    canvasRect.SetLocalScale(Vector3::one() * (1.0f / kLabelUnitsPerMeter));
    // With the pivot at the bottom centre, the zero position below puts the canvas's lower edge on
    // the foot of the bar.
    canvasRect.SetPivot({0.5f, 0.0f});
    canvasRect.SetSizeDelta({barWidth * kLabelUnitsPerMeter, static_cast<float>(maxMeter) * kLabelUnitsPerMeter});
    canvasRect.SetLocalPosition(Vector3::zero());
    for (int m = 1; m < maxMeter; ++m) {
        auto& rect = platform::RectTransform::Create(scene, std::to_string(m) + "m", &canvasRect);
        rect.sceneObject().SetLayer(sceneObject().layer());
        // Both anchors sit at the canvas's bottom centre, so the anchored height counts from the
        // ground: label 3 goes to 300 units, which is 3 m.
        rect.SetAnchorMin({0.5f, 0.0f});
        rect.SetAnchorMax({0.5f, 0.0f});
        rect.SetPivot({rect.pivot().x, 0.0f});
        rect.SetSizeDelta({barWidth * kLabelUnitsPerMeter, 5.0f * kLabelUnitsPerMeter});
        rect.SetAnchoredPosition({0.0f, static_cast<float>(m) * kLabelUnitsPerMeter});
        // Comes after the anchored position and keeps its x and y; the z moves the label 1 cm off
        // the bar, which lies at z 0, so that the two do not share a plane.
        rect.SetLocalPosition({rect.localPosition().x, rect.localPosition().y, -0.01f * kLabelUnitsPerMeter});
        auto& text = rect.sceneObject().AddComponent<platform::Text>();
        text.fontStyle = platform::FontStyle::Bold;
        text.text = rect.sceneObject().name;
        // At 1 m the band above is color2, so the odd labels take color1.
        text.color = m % 2 == 1 ? color1 : color2;
        text.alignment = platform::TextAnchor::LowerCenter;
        text.raycastTarget = false;
        // Letters larger than the rectangle are drawn past its edges instead of being wrapped or
        // cut.
        text.horizontalOverflow = platform::Text::HorizontalWrapMode::Overflow;
        text.verticalOverflow = platform::Text::VerticalWrapMode::Overflow;
        txtList_.emplace_back(&text);
    }
}

void WaterLevelBar::CreateMaterial() {
    auto texture = std::make_shared<platform::Texture2D>(1, 2);
    texture->SetPixel(0, 0, color1);
    texture->SetPixel(0, 1, color2);
    texture->filterMode = platform::FilterMode::Point;
    // The scaled coordinate runs past 1, up to 5 on a 10 m bar, so the bands depend on repeating.
    texture->wrapMode = platform::TextureWrapMode::Repeat;
    material_ = platform::Material::Create("Unlit/Texture");
    material_->mainTexture = std::move(texture);
}

void WaterLevelBar::BuildMesh() {
    const float w = barWidth;
    const auto h = static_cast<float>(barMeter);
    // The mesh may be one the filter already had, so its old content is dropped before the quad is
    // written.
    mesh_->Clear();
    mesh_->SetVertices({{w / 2, h, 0}, {-w / 2, h, 0}, {-w / 2, 0, 0}, {w / 2, 0, 0}});
    // The coordinates cover the texture just once; the material's scale does the repeating. The
    // direction of u has no effect, as the texture is one pixel wide.
    mesh_->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    mesh_->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh_->RecalculateBounds();
}

}  // namespace QUVO_Base
