/*
 * Walks a made-up position along a line of longitudes and checks which hazard zones
 * HazardZoneWarning reports at each step. Two small layers are built in code, one of flood depth
 * classes and one of plain areas, with squares laid side by side. Walk feeds timed positions to
 * Check and compares the layer and polygon ids that come back. The warning object carries its
 * history from one call to the next, so the steps of a route depend on those before them and must
 * keep their order.
 */
#include "layer_presentation/HazardZoneWarning.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "hazard_data/HazardFloodDepthAreaModel.h"

namespace {

using QUVO_Base::HazardAreaModel;
using QUVO_Base::HazardCategoryId;
using QUVO_Base::HazardFloodDepthAreaModel;
using QUVO_Base::HazardLayerId;
using QUVO_Base::HazardLayerItemId;
using QUVO_Base::HazardLayerType;
using QUVO_Base::HazardPolygonModel;
using QUVO_Base::HazardZoneWarning;
using Polygons = std::vector<std::shared_ptr<HazardPolygonModel>>;

// A square from west to east longitude between latitudes 0 and 1.
std::shared_ptr<HazardPolygonModel> Square(int id, int category, float west, float east) {
    // Corners run from the south-west round to the north-west, and the two triangles share the
    // diagonal from corner 0 to corner 2. Neighbouring squares share an edge, so the routes stay
    // off those edges, where the polygon hit would be ambiguous.
    return std::make_shared<HazardPolygonModel>(
        HazardLayerItemId(id), std::vector<platform::Vector3>{{west, 0, 0}, {east, 0, 0}, {east, 1, 0}, {west, 1, 0}},
        std::vector<int>{0, 1, 2, 0, 2, 3}, HazardCategoryId(category));
}

// Flood layer 1: half a metre of water from 1 to 2 and again from 3 to 4, three metres from 2 to 3.
std::shared_ptr<HazardAreaModel> FloodLayer() {
    // The slot matches the category number passed to Square: category 0 is 0.5 m deep, category 1
    // is 3 m.
    HazardFloodDepthAreaModel::FloodDepthModels depths;
    depths[0] = std::make_shared<QUVO_Base::FloodDepthModel>(0.5f, QUVO_Base::LanguageTexts{});
    depths[1] = std::make_shared<QUVO_Base::FloodDepthModel>(3.0f, QUVO_Base::LanguageTexts{});
    return std::make_shared<HazardFloodDepthAreaModel>(
        HazardLayerId(1), HazardLayerType::FloodDepthArea,
        Polygons{Square(10, 0, 1, 2), Square(11, 1, 2, 3), Square(12, 0, 3, 4)}, std::vector<std::string>{}, "",
        nullptr, std::move(depths));
}

// Area layer 2: category 0 from 1 to 2.5 and, as a second polygon, on to 3; category 1 from 3 to 4.
std::shared_ptr<HazardAreaModel> AreaLayer() {
    return std::make_shared<HazardAreaModel>(
        HazardLayerId(2), HazardLayerType::Area,
        Polygons{Square(20, 0, 1, 2.5f), Square(21, 0, 2.5f, 3), Square(22, 1, 3, 4)}, std::vector<std::string>{}, "",
        nullptr);
}

// One step of a route. Time is in seconds, and an empty warned list means that the step must stay
// silent.
struct Fix {
    double time;
    float lon;
    // (layer, polygon) of each zone warned of, in order.
    std::vector<std::pair<int, int>> warned;
    const char* why;
};

// Takes the warning by reference so that a test can call Walk several times, with other layers, on
// the same history.
void Walk(HazardZoneWarning& warning, const std::vector<std::shared_ptr<HazardAreaModel>>& layers,
          const std::vector<Fix>& route) {
    for (const Fix& fix : route) {
        std::vector<std::pair<int, int>> warned;
        for (const auto& zone : warning.Check({fix.lon, 0.5f}, fix.time, layers)) {
            warned.emplace_back(zone.layer->layerId.value(), zone.polygon->id.value());
        }
        EXPECT_EQ(warned, fix.warned) << "at " << fix.time << " s, " << fix.lon << ": " << fix.why;
    }
}

// Quiet entries do not restart the ten minutes: class 0 warns at 10 s, stays silent at 605 s (595
// s later) and warns at 650 s (640 s later), despite the silent entries at 100 and 605 s. The
// history goes by class, since polygon 12 is silenced by the warning for polygon 10.
TEST(HazardZoneWarningTest, AFloodLayerWarnsOnEnteringAndOnDeeperWaterOncePerClassInTenMinutes) {
    HazardZoneWarning warning;
    Walk(warning, {FloodLayer()},
         {
             {0, 0.5f, {}, "outside"},
             {10, 1.5f, {{1, 10}}, "enters the shallow class"},
             {20, 2.5f, {{1, 11}}, "deeper"},
             {30, 3.5f, {}, "shallower again, if in another polygon"},
             {40, 2.5f, {}, "deeper, but that class warned 20 s ago"},
             {50, 5, {}, "leaves"},
             {100, 1.5f, {}, "re-enters within ten minutes"},
             {200, 5, {}, "leaves"},
             {605, 3.5f, {}, "still within ten minutes of the first warning"},
             {620, 5, {}, "leaves"},
             {650, 3.5f, {{1, 12}}, "re-enters after ten minutes"},
             {660, 2.5f, {{1, 11}}, "deeper, ten minutes after that class warned"},
         });
}

// Here the history goes by polygon: at 50 s polygon 21 warns although polygon 20, of the same
// category, warned at 0 s.
TEST(HazardZoneWarningTest, AnAreaLayerWarnsOfEachPolygonItEntersFromOutsideOrFromAnotherCategory) {
    HazardZoneWarning warning;
    Walk(warning, {AreaLayer()},
         {
             {0, 1.5f, {{2, 20}}, "the first fix counts as coming from outside"},
             {10, 2.75f, {}, "the zone's next polygon, same category"},
             {20, 3.5f, {{2, 22}}, "another category"},
             {30, 5, {}, "leaves"},
             {40, 3.5f, {}, "that polygon warned 20 s ago"},
             {50, 2.75f, {{2, 21}}, "from another category into a polygon that never warned"},
         });
}

// Results follow the order of the list, not the layer ids, so layer 2 comes before layer 1.
TEST(HazardZoneWarningTest, EveryShownLayerWarnsInItsOrderAndAHiddenLayerKeepsItsLastWarnings) {
    HazardZoneWarning warning;
    const auto area = AreaLayer();
    const auto flood = FloodLayer();
    Walk(warning, {area, flood}, {{0, 0.5f, {}, "outside"}, {10, 1.5f, {{2, 20}, {1, 10}}, "enters both"}});
    Walk(warning, {area}, {{20, 1.5f, {}, "the flood layer is hidden"}});
    Walk(warning, {area, flood}, {{30, 1.5f, {}, "shown again: it warned of this class 20 s ago"}});
    Walk(warning, {area}, {{40, 1.5f, {}, "hidden"}});
    // The flood layer is a new object here, 690 s after its warning. The area layer stays silent
    // although its own warning is just as old, because the position has not left its zone.
    Walk(warning, {area, FloodLayer()}, {{700, 1.5f, {{1, 10}}, "rebuilt and shown after ten minutes"}});
}

}  // namespace
