/*
 * Checks the area container that also feeds a map overlay with the tile address of its layers.
 * Adding a layer that has a tile model hands its address to the overlay, while removing a layer
 * empties it. One visibility switch acts on both the drawn areas and the overlay, the latter
 * through the tileset control they share.
 */
#include "base_map/HazardTileMapAreaContainer.h"

#include <gtest/gtest.h>

#include "layer_presentation/support/AreaContainerFixture.h"
#include "platform/tilemap/TileMap.h"
#include "platform/tilemap/TilesetControl.h"

using namespace platform;
using namespace QUVO_Base;
using lptest::AreaLayer;
using lptest::Fan;

namespace {

class TileMapAreaContainerTest : public lptest::AreaContainerFixture<HazardTileMapAreaContainer> {
  protected:
    TileMapAreaContainerTest() {
        SceneObject& mapObject = engine.scene().CreateObject("Map");
        mapObject.AddComponent<TileMap>();
        control = &mapObject.AddComponent<TilesetControl>();
        overlay = &engine.scene().CreateObject("overlay").AddComponent<TilesetMapTilerOverlayWWW>();
        // The overlay and the test look at the same control, so the visibility the container sets
        // can be read from it.
        overlay->mapsTileSetCtrl = control;
        container->tilesetMapTilerOverlay = overlay;
    }

    // Makes an area layer that carries a tile model as well; a plain AreaLayer call leaves the
    // tile model out.
    static std::shared_ptr<HazardAreaModel> TileLayer(int id, const char* url) {
        return AreaLayer(id, {Fan(1, 0, 3)}, {}, std::make_shared<HazardTileLayerModel>(url, 0.4f, 14));
    }

    TilesetControl* control;
    TilesetMapTilerOverlayWWW* overlay;
};

}  // namespace

TEST_F(TileMapAreaContainerTest, TheLastAddedTileLayerFeedsTheOverlayAndAnyRemovalClearsIt) {
    container->AddLayer(TileLayer(1, "/db/a/{zoom}/{x}/{y}.png"));
    EXPECT_EQ(overlay->ProvidoerURL(), "/db/a/{zoom}/{x}/{y}.png");
    container->AddLayer(TileLayer(2, "/db/b/{zoom}/{x}/{y}.png"));
    // Layer 3 has no tile model, so adding it leaves the address of layer 2 in place.
    container->AddLayer(AreaLayer(3, {Fan(1, 0, 3)}));
    EXPECT_EQ(overlay->ProvidoerURL(), "/db/b/{zoom}/{x}/{y}.png");

    // Even the removal of a layer without tiles clears the address, and it does not fall back to
    // layer 2, although layers 1 and 2 remain.
    container->RemoveLayer(HazardLayerId(3));
    EXPECT_EQ(overlay->ProvidoerURL(), "");
    EXPECT_EQ(container->GetLayerIds().size(), 2u);
}

TEST_F(TileMapAreaContainerTest, ControlVisibilitySwitchesTheAreasAndTheOverlay) {
    container->SetControlVisibility(false);
    EXPECT_FALSE(control->overlayVisible());
    EXPECT_FALSE(AreaGroup().sceneObject().activeSelf());
    container->SetControlVisibility(true);
    EXPECT_TRUE(control->overlayVisible());
    EXPECT_TRUE(AreaGroup().sceneObject().activeSelf());
}
