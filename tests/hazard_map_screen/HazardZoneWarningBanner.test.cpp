/*
 * Checks that a position inside hazard polygons raises a timed banner with one text line per zone,
 * and that the banner's wording agrees with the readout for the same point. The fixture builds a
 * small scene around the banner component and hands a recording audio source to the shared sound
 * controller, so text and clicks can both be observed. Positions go in through CheckFix, time
 * passes through RunFrame, and the results are read from the text component and the list of played
 * clips.
 */
#include "hazard_map_screen/HazardZoneWarningBanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ar_view/support/EnglishStrings.h"
#include "hazard_data/HazardFloodDepthAreaModel.h"
#include "layer_presentation/HazardPointReadout.h"
#include "pelmolib/SoundController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/testing/RecordingAudioSource.h"

namespace {

using PelmoLib::Views::SoundController;
using QUVO_Base::HazardAreaModel;
using QUVO_Base::HazardCategoryId;
using QUVO_Base::HazardLayerId;
using QUVO_Base::HazardLayerType;
using QUVO_Base::HazardPolygonModel;
using QUVO_Base::HazardZoneWarningBanner;
using Polygons = std::vector<std::shared_ptr<HazardPolygonModel>>;

// The unit square around (0.5, 0.5).
std::shared_ptr<HazardPolygonModel> UnitSquare(int id, int category) {
    // The index list cuts the square into the triangles 0-1-2 and 0-2-3. They share the diagonal
    // from (0, 0) to (1, 1), so the point (0.5, 0.5) lies on that common edge.
    return std::make_shared<HazardPolygonModel>(
        QUVO_Base::HazardLayerItemId(id), std::vector<platform::Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        std::vector<int>{0, 1, 2, 0, 2, 3}, HazardCategoryId(category));
}

class HazardZoneWarningBannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::LoadEnglishStrings();
        SoundController::Initialize(sound, {{SoundController::AudioType::SE_BtnDef, {"click.wav"}}});
        auto& root = platform::RectTransform::Create(engine.scene(), "ZoneWarning");
        // The root stays inactive while the component is added and its banner and text fields are
        // set. It is activated last, so the component first becomes active in a fully wired scene.
        root.sceneObject().SetActive(false);
        banner = &root.sceneObject().AddComponent<HazardZoneWarningBanner>();
        auto& rect = platform::RectTransform::Create(engine.scene(), "Banner", &root);
        rect.SetAnchorMin({0.1f, 0.0f});
        rect.SetAnchorMax({0.9f, 0.0f});
        rect.sceneObject().SetActive(false);
        banner->banner = &rect;
        banner->txtZones = &platform::RectTransform::Create(engine.scene(), "Zones", &rect)
                                .sceneObject()
                                .AddComponent<platform::Text>();
        root.sceneObject().SetActive(true);
    }
    // The sound controller is static and would otherwise carry this test's audio source over into
    // the next test.
    void TearDown() override { SoundController::Initialize(nullptr, {}); }

    bool Shown() const { return banner->banner->sceneObject().activeInHierarchy(); }

    platform::Engine engine;
    // Shared with the sound controller, so the test can read the clips that were played through
    // it.
    std::shared_ptr<platform::RecordingAudioSource> sound = std::make_shared<platform::RecordingAudioSource>();
    HazardZoneWarningBanner* banner = nullptr;
};

TEST_F(HazardZoneWarningBannerTest, AFixIntoAZoneShowsItsLayerAndClassWithTheClickForEightSeconds) {
    QUVO_Base::HazardFloodDepthAreaModel::FloodDepthModels depths;
    depths[1] = std::make_shared<QUVO_Base::FloodDepthModel>(
        3.0f, QUVO_Base::LanguageTexts{{"Japanese", "0.5m～3m"}, {"English", "0.5 m to 3 m"}});
    const std::vector<std::shared_ptr<HazardAreaModel>> layers = {
        std::make_shared<QUVO_Base::HazardFloodDepthAreaModel>(HazardLayerId(1), HazardLayerType::FloodDepthArea,
                                                               Polygons{UnitSquare(5, 1)}, std::vector<std::string>{},
                                                               "", nullptr, std::move(depths)),
        std::make_shared<HazardAreaModel>(HazardLayerId(2), HazardLayerType::Area, Polygons{UnitSquare(6, 1)},
                                          std::vector<std::string>{}, "", nullptr),
        // Neither the layer nor its category has a name in the tables.
        std::make_shared<HazardAreaModel>(HazardLayerId(77), HazardLayerType::Area, Polygons{UnitSquare(7, 3)},
                                          std::vector<std::string>{}, "", nullptr),
    };
    // Layer 2 names its categories in its database, as the map's readout reads them.
    QUVO_Base::HazardLayerMeta landslide;
    landslide.categoryTexts[1] = {{"English", "Landslide special warning zone"}, {"Japanese", "土砂災害特別警戒区域"}};
    // The lambda refers to the local landslide object and returns a copy of it, so CheckFix may
    // only be called while this test body is running.
    banner->layerMeta = [&landslide](HazardLayerId id) {
        return id.value() == 2 ? landslide : QUVO_Base::HazardLayerMeta{};
    };
    banner->CheckFix({2.0f, 0.5f}, layers);
    engine.RunFrame(1.0 / 30);
    EXPECT_FALSE(Shown()) << "outside every zone";
    EXPECT_TRUE(sound->played.empty());

    banner->CheckFix({0.5f, 0.5f}, layers);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(banner->txtZones->text,
              "Flood depth: 0.5 m to 3 m\n"
              "Landslide zones: Landslide special warning zone\n"
              "Hazard area");
    // The readout names each zone in the same words, where the layers' data are loaded.
    std::vector<QUVO_Base::HazardLayerMeta> metas = {{}, landslide, {}};
    // The readout needs to know which area is loaded. Giving each layer and its meta the same box
    // from 0 to 1 puts the tested point inside the loaded area. The entries of metas must stay in
    // the order of layers.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layers[i]->queryBox = platform::Rect(0.0f, 0.0f, 1.0f, 1.0f);
        metas[i].coverage = layers[i]->queryBox;
    }
    const auto readout = QUVO_Base::HazardPointReadout::Read(
        layers, metas, QUVO_Base::HazardPointReadout::LoadedAreaOf(layers, metas, 13.0f), {0.5f, 0.5f});
    ASSERT_EQ(readout.size(), 3u);
    EXPECT_EQ(readout[0].categoryText, "0.5 m to 3 m");
    EXPECT_EQ(readout[1].categoryText, "Landslide special warning zone");
    EXPECT_EQ(readout[2].categoryText, "");
    // Three zones were entered by one fix, yet the click sounds once.
    EXPECT_EQ(sound->played, std::vector<std::string>{"click.wav"});

    // The second fix comes 7.9 seconds after the banner appeared and must not restart its time.
    // The next frame brings the total to 8.1 seconds, past the limit of eight, so the banner goes.
    // A restarted timer would still show it here.
    engine.RunFrame(7.9);
    banner->CheckFix({0.5f, 0.5f}, layers);
    EXPECT_TRUE(Shown()) << "still inside: nothing new";
    engine.RunFrame(0.2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(sound->played.size(), 1u);
}

}  // namespace
