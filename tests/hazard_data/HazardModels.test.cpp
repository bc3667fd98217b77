#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardCategoryId.h"
#include "hazard_data/HazardFloodDepthAreaModel.h"
#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerItemId.h"
#include "hazard_data/HazardLayerModelBuilder.h"
#include "hazard_data/PointInfoModel.h"
#include "localisation/LocalizeService.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using PelmoLib::Localize::LocalizeService;
using platform::Vector2;
using platform::Vector3;

namespace {

// Both lists are taken by value and moved on, so callers can pass braces or a copy. The category
// is fixed at 0; the counting test needs several categories and builds its polygons itself.
std::shared_ptr<HazardPolygonModel> Polygon(int id, std::vector<Vector3> vertices, std::vector<int> indices) {
    return std::make_shared<HazardPolygonModel>(HazardLayerItemId(id), std::move(vertices), std::move(indices),
                                                HazardCategoryId(0));
}

// One triangle with a diagonal edge (0,0)-(3,3) and a horizontal edge (0,0)-(3,0).
const auto kTriangle = Polygon(1, {{0, 0}, {3, 3}, {3, 0}}, {0, 1, 2});

}  // namespace

TEST(HazardIdTest, IdentifiersCompareByValueAndPrintTheirValue) {
    EXPECT_TRUE(HazardLayerId(5).Equals(HazardLayerId(5)));
    EXPECT_FALSE(HazardLayerId(5).Equals(HazardLayerId(6)));
    EXPECT_TRUE(HazardCategoryId(3).EqualId(3));
    EXPECT_EQ(HazardLayerId(12).ToString(), "12");
    // Validity is not a test against zero: the invalid category prints as -1, while id 0 below is
    // valid.
    EXPECT_FALSE(HazardLayerItemId::InvalidId().isValidId());
    EXPECT_EQ(HazardCategoryId::InvalidId().ToString(), "-1");
    EXPECT_TRUE(HazardLayerId(0).isValidId());
}

TEST(HazardPolygonModelTest, PolygonInPointCases) {
    struct Case {
        const char* name;
        Vector2 pos;
        bool inside;
    };
    // An edge holds a point when the distances to its two ends add up to its length. For (1,0) on
    // (0,0)-(3,0) that is 1 + 2 = 3, a hit; for (4,0) it is 4 + 1 = 5, a miss. The point (1,2)
    // lies above the diagonal and so outside, (2,1) below it and inside.
    const Case cases[] = {
        {"a vertex", {3, 3}, true},
        {"inside", {2, 1}, true},
        {"on the horizontal edge, exact sum", {1, 0}, true},
        {"on the diagonal, distances add up in float", {0.2f, 0.2f}, true},
        // The distances do not add up exactly and the cross product along the edge is zero: outside.
        {"on the diagonal, inexact sum", {0.1f, 0.1f}, false},
        {"outside", {1, 2}, false},
        {"beyond a vertex on the edge's line", {4, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kTriangle->PolygonInPoint(c.pos), c.inside) << c.name;
    }
}

TEST(HazardPolygonModelTest, BrokenTrianglesAreNeverHit) {
    // An index past the vertices and an unfinished last triangle: both are skipped, the good triangle still counts.
    const auto broken = Polygon(2, {{0, 0}, {3, 3}, {3, 0}}, {0, 1, 7, 0, 1, 2, 0, 1});
    // The eight indices fall into 0,1,7 (there is no vertex 7), then 0,1,2, then the leftover 0,1.
    // Only the middle triple can give this hit.
    EXPECT_TRUE(broken->PolygonInPoint({2, 1}));
    // The probe sits exactly on a corner the broken triangle does have, so testing its valid
    // corners before checking the indices would wrongly report a hit. The next line does the same
    // with a negative index.
    EXPECT_FALSE(Polygon(3, {{0, 0}, {3, 3}}, {0, 1, 2})->PolygonInPoint({3, 3}));
    EXPECT_FALSE(Polygon(4, {{0, 0}, {3, 3}, {3, 0}}, {0, -1, 2})->PolygonInPoint({0, 0}));
}

TEST(HazardAreaModelTest, PolygonInPointReportsTheFirstPolygonThatHolds) {
    const auto second = Polygon(2, {{0, 0}, {3, 3}, {3, 0}}, {0, 1, 2});
    const auto far = Polygon(3, {{10, 10}, {11, 11}, {11, 10}}, {0, 1, 2});
    HazardAreaModel area(HazardLayerId(1), HazardLayerType::Area, {far, kTriangle, second}, {}, "", nullptr);
    // Starts as a polygon that also contains the probe, so a lookup that leaves the argument
    // alone, or that takes the last match, fails the comparison with kTriangle.
    std::shared_ptr<HazardPolygonModel> hit = second;
    EXPECT_TRUE(area.PolygonInPoint({2, 1}, hit));
    EXPECT_EQ(hit, kTriangle);
    EXPECT_FALSE(area.PolygonInPoint({5, 5}, hit));
    // A miss must clear the argument; the polygon of the earlier hit may not linger in it.
    EXPECT_EQ(hit, nullptr);

    HazardAreaModel empty(HazardLayerId(1), HazardLayerType::Area, {}, {}, "", nullptr);
    EXPECT_FALSE(empty.PolygonInPoint({2, 1}, hit));
}

// The model's index must answer as testing every polygon in order would: overlapping polygons, one spanning the
// whole area, one with a thin triangle, a null entry, points on shared edges and off the grid.
TEST(HazardAreaModelTest, IndexedLookupAnswersAsTheScanOfEveryPolygon) {
    std::vector<std::shared_ptr<HazardPolygonModel>> polys;
    for (int i = 0; i < 400; ++i) {
        // Twenty squares to a row: i = 45 gives x = 5, y = 2. Ids therefore rise along a row
        // first, which fixes which of several overlapping squares comes first in the list.
        const float x = float(i % 20), y = float(i / 20);
        // Squares of side 1.5 on a unit grid: each overlaps its neighbours.
        polys.push_back(Polygon(i, {{x, y}, {x + 1.5f, y}, {x + 1.5f, y + 1.5f}, {x, y + 1.5f}}, {0, 1, 2, 0, 2, 3}));
    }
    // The inserts go from the back of the list to the front, so each position still counts the
    // original squares. In the finished list the null entry is at 50, polygon 1001 at 101 and
    // polygon 1000 at 202.
    polys.insert(polys.begin() + 200, Polygon(1000, {{-5, -5}, {30, -5}, {30, 30}}, {0, 1, 2}));
    polys.insert(polys.begin() + 100, Polygon(1001, {{0, 0}, {25, 25.0001f}, {25, 25}}, {0, 1, 2}));
    polys.insert(polys.begin() + 50, nullptr);
    const HazardAreaModel area(HazardLayerId(1), HazardLayerType::Area, polys, {}, "", nullptr);
    // The reference answer: the first entry in list order that holds the point, with null entries
    // passed over.
    const auto scan = [&](Vector2 p) -> std::shared_ptr<HazardPolygonModel> {
        for (const auto& poly : polys) {
            if (poly != nullptr && poly->PolygonInPoint(p)) return poly;
        }
        return nullptr;
    };
    int hits = 0;
    // The range runs past the outermost corners at -5 and 30, so points off the grid are probed
    // too. Steps of 0.25 are exact in binary and land on the squares' edges at whole and half
    // units.
    for (float x = -6; x <= 32; x += 0.25f) {
        for (float y = -6; y <= 32; y += 0.37f) {
            std::shared_ptr<HazardPolygonModel> hit;
            ASSERT_EQ(area.PolygonInPoint({x, y}, hit), scan({x, y}) != nullptr) << x << "," << y;
            // Compares pointers, not just hit or miss: where squares overlap, an index that
            // returned a later polygon would be caught here.
            ASSERT_EQ(hit, scan({x, y})) << x << "," << y;
            hits += hit != nullptr;
        }
    }
    // Guards against an agreement that means nothing, as when both sides miss nearly everywhere.
    EXPECT_GT(hits, 1000);

    // A copy of the model answers alike.
    const HazardAreaModel copy = area;
    std::shared_ptr<HazardPolygonModel> copied;
    // The point lies in square 82 (x from 2 to 3.5) and in square 83 (x from 3 to 4.5), both with
    // y from 4 to 5.5. The copy has to keep the order and answer 82.
    EXPECT_TRUE(copy.PolygonInPoint({3.2f, 4.6f}, copied));
    EXPECT_EQ(copied, scan({3.2f, 4.6f}));

    // A list changed after the build is scanned whole.
    HazardAreaModel changed(HazardLayerId(1), HazardLayerType::Area, {polys[0]}, {}, "", nullptr);
    const auto late = Polygon(2000, {{100, 100}, {101, 100}, {101, 101}}, {0, 1, 2});
    // Changes the public list directly, after the constructor has seen only the first square. The
    // probe below is far from that square, so an answer drawn from the old list alone would be a
    // miss.
    changed.polys.push_back(late);
    std::shared_ptr<HazardPolygonModel> hit;
    EXPECT_TRUE(changed.PolygonInPoint({100.9f, 100.5f}, hit));
    EXPECT_EQ(hit, late);
}

TEST(HazardAreaModelTest, CountsEachCategorysVerticesAndIndicesAndTheLargestPolygon) {
    // Makes a fan around vertex 0 with corners - 2 triangles, so 3 * (corners - 2) indices: 5
    // corners give 9. The positions are all zero because only the sizes are counted.
    const auto in = [](int category, int corners) {
        std::vector<Vector3> vertices(corners, Vector3(0, 0, 0));
        std::vector<int> indices;
        for (int k = 2; k < corners; ++k) indices.insert(indices.end(), {0, k - 1, k});
        return std::make_shared<HazardPolygonModel>(HazardLayerItemId(corners), std::move(vertices),
                                                    std::move(indices), HazardCategoryId(category));
    };
    HazardAreaModel area(HazardLayerId(1), HazardLayerType::Area, {in(0, 3), nullptr, in(2, 5), in(0, 4)}, {}, "",
                         nullptr);
    std::size_t largest = 0;
    auto counts = area.CountCategories(largest);
    EXPECT_EQ(largest, 5u);
    ASSERT_EQ(counts.size(), 2u);
    // Category 0 sums the polygons of 3 and 4 corners: 3 + 4 = 7 vertices and 3 + 6 = 9 indices.
    // The null entry between them adds nothing.
    EXPECT_EQ(counts[0].vertices, 7u);
    EXPECT_EQ(counts[0].indeces, 9u);
    EXPECT_EQ(counts[2].vertices, 5u);
    EXPECT_EQ(counts[2].indeces, 9u);

    // A list changed after the build is counted again.
    area.polys.push_back(in(2, 8));
    counts = area.CountCategories(largest);
    EXPECT_EQ(largest, 8u);
    // The 5 vertices from before plus the 8 of the polygon just added.
    EXPECT_EQ(counts[2].vertices, 13u);
}

TEST(HazardAreaModelTest, TileOverlayUseAndZoomRange) {
    HazardAreaModel area(HazardLayerId(1), HazardLayerType::Area, {}, {}, "", nullptr);
    EXPECT_FALSE(area.useTileLayer());
    area.tileLyr = std::make_shared<HazardTileLayerModel>("", 1.0f, 14);
    EXPECT_FALSE(area.useTileLayer());
    // Set on the tile layer the area already holds. The answer changes with it, so it is worked
    // out at each call and not fixed when the layer is assigned.
    area.tileLyr->tileUrl = "/db/1/tiles/{zoom}/{x}/{y}.png";
    EXPECT_TRUE(area.useTileLayer());

    // The zoom of 14 is an inclusive upper limit. It is compared without rounding: 14.2 is already
    // too far in.
    EXPECT_TRUE(area.tileLyr->isVisibleZoomRange(14.0f));
    EXPECT_TRUE(area.tileLyr->isVisibleZoomRange(13.5f));
    EXPECT_FALSE(area.tileLyr->isVisibleZoomRange(14.2f));
}

TEST(HazardFloodDepthAreaModelTest, DepthOfACategory) {
    HazardFloodDepthAreaModel::FloodDepthModels depths;
    depths.emplace(2, std::make_shared<FloodDepthModel>(3.0f, LanguageTexts{}));
    HazardFloodDepthAreaModel model(HazardLayerId(1), HazardLayerType::FloodDepthArea, {}, {}, "", nullptr, depths);
    // Stops the test on a null result, as the next line dereferences it. A category without an
    // entry, such as 0 below, gives null and not an error.
    ASSERT_NE(model.floodDepthModel(HazardCategoryId(2)), nullptr);
    EXPECT_EQ(model.floodDepthModel(HazardCategoryId(2))->depth, 3.0f);
    EXPECT_EQ(model.floodDepthModel(HazardCategoryId(0)), nullptr);
}

TEST(PointInfoModelTest, SelectabilityAndEmptyInfos) {
    HazardDataConnection::Point row;
    row.rowid = 4;
    row.lon = 139.5f;
    row.lat = 35.5f;
    row.title = "";
    row.infos = "{}";
    const auto noTitle = HazardLayerModelBuilder::ToPointInfoModel(row);
    EXPECT_FALSE(noTitle->CanSelectable());
    EXPECT_TRUE(noTitle->IsInfoEmpty());
    EXPECT_EQ(noTitle->lonLat, Vector2(139.5f, 35.5f));
    EXPECT_TRUE(noTitle->id.EqualId(4));

    // Text that is no JSON, an array in place of an object and a value that is not a string each
    // lead to empty infos, without an exception.
    for (const char* infos : {"not json", "", "[\"English\"]", "{\"English\": 3}"}) {
        row.infos = infos;
        EXPECT_TRUE(HazardLayerModelBuilder::ToPointInfoModel(row)->IsInfoEmpty()) << infos;
    }
    // The infos are still the last malformed text from the loop, so selectability follows the
    // title and not the infos.
    row.title = "Shelter";
    EXPECT_TRUE(HazardLayerModelBuilder::ToPointInfoModel(row)->CanSelectable());
}

TEST(PointInfoModelTest, InfosFollowTheLanguageOnEveryRead) {
    const PointInfoModel point(
        HazardLayerItemId(1), {0, 0}, "t",
        HazardLayerModelBuilder::ConvertLanguageInfos(R"({"English": "Hall/Open 24h", "Japanese": "ホール/24時間"})"),
        HazardCategoryId(0));
    LocalizeService::ChangeLanguage(platform::SystemLanguage::Japanese);
    EXPECT_EQ(point.infos(), "ホール/24時間");
    // The JSON has no Korean entry, so the read falls back to English. The point is const and was
    // built before either language change, so the text is chosen when it is read.
    LocalizeService::ChangeLanguage(platform::SystemLanguage::Korean);
    EXPECT_EQ(point.infos(), "Hall/Open 24h");

    const FloodDepthModel depth(0.5f, HazardLayerModelBuilder::ConvertLanguageInfos(R"({"Chinese": "0.5米"})"));
    // Registered ahead of the read that is to log it. Only Chinese is given here, so neither the
    // current Korean nor the English fallback finds a text, and the result is empty.
    testsupport::LogCapture::Current().ExpectError("GetStringByDictionary:ローカライズ情報が取得できませんでした");
    EXPECT_EQ(depth.infos(), "");
    // The language is set through a static call and outlives this test, so it is put back for
    // those that run later.
    LocalizeService::ChangeLanguage(platform::SystemLanguage::English);
}

TEST(HazardLayerModelBuilderTest, CategoryColours) {
    using Colours = std::vector<std::string>;
    // The text is split at each slash and empty parts are kept: the three slashes of "a//b/" below
    // give four entries, so a missing colour does not shift those after it. The parentheses around
    // the lists are needed because a macro splits its arguments at commas inside braces.
    EXPECT_EQ(HazardLayerModelBuilder::GetPolygonLayerAttributeColors("ff0000/00ff00"), (Colours{"ff0000", "00ff00"}));
    EXPECT_EQ(HazardLayerModelBuilder::GetPolygonLayerAttributeColors(""), Colours{""});
    EXPECT_EQ(HazardLayerModelBuilder::GetPolygonLayerAttributeColors("a//b/"), (Colours{"a", "", "b", ""}));
}

namespace {

// The same triangles with one unreferenced vertex at infinity: the hit test then never passes over the polygon,
// so it answers as the triangle tests alone do.
std::shared_ptr<HazardPolygonModel> Unskipped(const HazardPolygonModel& poly) {
    auto vertices = poly.vertices;
    // Added at the end, so the existing indices still name the same corners and no triangle uses
    // it.
    vertices.emplace_back(std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
    return std::make_shared<HazardPolygonModel>(poly.id, std::move(vertices), poly.indeces, poly.categoryId);
}

std::vector<Vector2> ProbesAround(const HazardPolygonModel& poly) {
    std::vector<Vector2> probes;
    // Adds the 49 points up to three float steps away in x and y, to catch answers that flip on
    // the last bit.
    const auto nudged = [&probes](float x, float y) {
        for (int dx = -3; dx <= 3; ++dx) {
            for (int dy = -3; dy <= 3; ++dy) {
                float px = x, py = y;
                for (int k = 0; k < std::abs(dx); ++k) px = std::nextafter(px, dx < 0 ? -1e9f : 1e9f);
                for (int k = 0; k < std::abs(dy); ++k) py = std::nextafter(py, dy < 0 ? -1e9f : 1e9f);
                probes.push_back({px, py});
            }
        }
    };
    // The start values only work for coordinates well inside plus or minus 1e9, so the polygon
    // itself is passed in here, not its copy with the infinite vertex.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& v : poly.vertices) {
        minX = std::min(minX, v.x), minY = std::min(minY, v.y), maxX = std::max(maxX, v.x), maxY = std::max(maxY, v.y);
    }
    // The longer side sets the scale, so a box without height still gets probes at a distance from
    // it. For kTriangle it is 3, and an offset of 0.01 probes at x = 3.03.
    const float ext = std::max(maxX - minX, maxY - minY);
    // Along the box's edges and just past them, and along every triangle edge's line beyond its ends.
    for (float t = -0.05f; t <= 1.05f; t += 0.01f) {
        for (float off : {0.0f, 0.002f, 0.005f, 0.01f, 0.02f}) {
            nudged(minX - off * ext, minY + t * (maxY - minY));
            nudged(maxX + off * ext, minY + t * (maxY - minY));
            nudged(minX + t * (maxX - minX), minY - off * ext);
            nudged(minX + t * (maxX - minX), maxY + off * ext);
        }
    }
    // Written as i + 2 < size because size - 2 would wrap round for a list of fewer than two
    // indices.
    for (std::size_t i = 0; i + 2 < poly.indeces.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            const Vector3 a = poly.vertices[poly.indeces[i + e]];
            // The remainder closes the triangle: the edges run 0-1, 1-2 and 2-0. The indices are
            // used unchecked, so only polygons with valid ones may come here.
            const Vector3 b = poly.vertices[poly.indeces[i + (e + 1) % 3]];
            for (float t : {-0.03f, -0.011f, -0.01f, -0.005f, 0.0f, 0.5f, 1.0f, 1.005f, 1.01f, 1.011f, 1.03f}) {
                nudged(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
            }
        }
    }
    return probes;
}

}  // namespace

TEST(HazardPolygonModelTest, PassingOverFarPolygonsNeverChangesAResultNearTheirBoxes) {
    // Near longitude 139.8 neighbouring floats are about 1.5e-5 apart, so a side of 3e-4 is only
    // some 20 steps long and rounding weighs heavily in the distances.
    const float lon = 139.84734f, lat = 35.74321f, s = 3e-4f;
    // In the last polygon 3e-20 squared is 9e-40, below the smallest normal float of about
    // 1.2e-38, which is where the precision goes.
    const std::vector<std::shared_ptr<HazardPolygonModel>> polys{
        kTriangle,
        // A map-sized fan, a sliver and a flat triangle (collinear corners), as real triangulations hold.
        Polygon(5, {{lon, lat}, {lon + s, lat}, {lon + s, lat + s}, {lon, lat + s}, {lon - s / 2, lat + s / 2}},
                {0, 1, 2, 0, 2, 3, 0, 3, 4}),
        Polygon(6, {{lon, lat}, {lon + s, lat + s / 1e4f}, {lon + s / 2, lat}}, {0, 1, 2}),
        Polygon(7, {{lon, lat}, {lon + s, lat + s}, {lon + s / 2, lat + s / 2}}, {0, 1, 2}),
        // A well-shaped triangle beside a sliver: outside the box only the sliver is tested.
        Polygon(9, {{lon, lat}, {lon + s, lat}, {lon + s, lat + s}, {lon + s * (1 + 1e-4f), lat + s}},
                {0, 1, 2, 0, 2, 3}),
        // Coordinates so small that their squares lose precision.
        Polygon(8, {{0, 0}, {3e-20f, 3e-20f}, {3e-20f, 0}}, {0, 1, 2}),
    };
    for (const auto& poly : polys) {
        const auto reference = Unskipped(*poly);
        int hits = 0;
        int misses = 0;
        for (const Vector2 p : ProbesAround(*poly)) {
            const bool expected = reference->PolygonInPoint(p);
            // Printed as hex floats because probes one float step apart would look the same in the
            // default six digits.
            ASSERT_EQ(poly->PolygonInPoint(p), expected)
                << "polygon " << poly->id.value() << " at " << std::hexfloat << p.x << ", " << p.y;
            (expected ? hits : misses) += 1;
        }
        // Both answers must occur for each polygon; otherwise a test that always said the same
        // would pass.
        EXPECT_GT(hits, 0) << "polygon " << poly->id.value();
        EXPECT_GT(misses, 0) << "polygon " << poly->id.value();
    }
}

// Slivers (corners nearly on one line, as triangulations leave along straight borders) accept points along their
// lines far beyond their polygon's box where the float cross products round to one sign; near zero, as at the
// prime meridian or the equator, that happens within a map's reach. The index places them by that reach and must
// answer as the scan of every polygon does: there, on shared edges and at random points, inside its extent and out.
TEST(HazardAreaModelTest, IndexedLookupAnswersAsTheScanAlongSlivers) {
    const float s = 0.01f;
    std::vector<std::shared_ptr<HazardPolygonModel>> polys;
    for (int i = 0; i < 900; ++i) {
        const float x = s * float(i % 30 - 15), y = s * float(i / 30 - 15);
        polys.push_back(Polygon(i, {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}, {0, 1, 2, 0, 2, 3}));
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<std::shared_ptr<HazardPolygonModel>> slivers;
    while (slivers.size() < 8) {
        const Vector3 a{unit(random) * 1e-3f, unit(random) * 1e-3f, 0};
        const float dx = (unit(random) - 0.5f) * 2e-4f, dy = (unit(random) - 0.5f) * 2e-4f, t = unit(random);
        auto sliver = Polygon(2000 + int(slivers.size()), {a, {a.x + dx, a.y + dy}, {a.x + t * dx, a.y + t * dy}},
                              {0, 1, 2});
        if (!sliver->ThinTriangles().empty()) slivers.push_back(std::move(sliver));
    }
    // A corner given twice, and corners on one vertical line: their products never share a strict sign.
    slivers.push_back(Polygon(2100, {{2e-4f, 3e-4f}, {2.7e-4f, 3.3e-4f}, {2.7e-4f, 3.3e-4f}}, {0, 1, 2}));
    slivers.push_back(Polygon(2101, {{3e-4f, 1e-4f}, {3e-4f, 1.9e-4f}, {3e-4f, 1.3e-4f}}, {0, 1, 2}));
    // Most in front, so that their far hits are the first hits; one behind the squares.
    polys.insert(polys.begin(), slivers.begin(), slivers.end() - 1);
    polys.insert(polys.begin() + 450, slivers.back());
    // A well-shaped triangle beside a sliver in one polygon.
    polys.insert(polys.begin() + 700, Polygon(3000, {{0.05f, 0.05f}, {0.06f, 0.05f}, {0.06f, 0.06f},
                                                     {0.05f + 3e-3f, 0.05f + 3e-3f * (1 + 1e-6f)}},
                                              {0, 1, 2, 0, 2, 3}));
    const HazardAreaModel area(HazardLayerId(1), HazardLayerType::Area, polys, {}, "", nullptr);
    const auto scan = [&](Vector2 p) -> std::shared_ptr<HazardPolygonModel> {
        for (const auto& poly : polys) {
            if (poly->PolygonInPoint(p)) return poly;
        }
        return nullptr;
    };

    std::vector<Vector2> probes;
    // The floats nearest each sliver's lines, across the grid and beyond it: those the sliver accepts, and a
    // sample of the others (the scan of every polygon is slow).
    for (const auto& poly : polys) {
        if (poly->ThinTriangles().empty()) continue;
        for (int e = 0; e < 3; ++e) {
            const Vector3 a = poly->vertices[poly->indeces[e]], b = poly->vertices[poly->indeces[(e + 1) % 3]];
            if (a.x == b.x) continue;
            int sample = 0;
            for (double x = -0.3; x <= 0.3; x += 1e-5) {
                float y = static_cast<float>(a.y + (float(x) - a.x) * (double(b.y) - a.y) / (double(b.x) - a.x));
                y = std::nextafter(std::nextafter(y, -1.0f), -1.0f);
                for (int step = 0; step < 5; ++step, y = std::nextafter(y, 1.0f)) {
                    if (poly->PolygonInPoint({float(x), y}) || ++sample % 500 == 0) probes.push_back({float(x), y});
                }
            }
        }
    }
    std::uniform_real_distribution<float> across(-0.2f, 0.2f);
    for (int i = 0; i < 20000; ++i) {
        probes.push_back({across(random), across(random)});
    }
    for (int i = -16; i <= 16; ++i) {
        probes.push_back({s * float(i), s * 0.5f * float(i)});
        probes.push_back({s * float(i), s * float(i)});
    }

    int farHits = 0, hits = 0;
    for (const Vector2 p : probes) {
        const auto expected = scan(p);
        std::shared_ptr<HazardPolygonModel> hit;
        ASSERT_EQ(area.PolygonInPoint(p, hit), expected != nullptr) << std::hexfloat << p.x << ", " << p.y;
        ASSERT_EQ(hit, expected) << std::hexfloat << p.x << ", " << p.y;
        hits += hit != nullptr;
        HazardPolygonModel::Bounds box;
        if (hit != nullptr && hit->SkipBounds(box) &&
            (p.x < box.minX || p.x > box.maxX || p.y < box.minY || p.y > box.maxY)) {
            ++farHits;
        }
    }
    EXPECT_GT(hits, 10000);
    // Hits past a polygon's box, inside the grid and outside it: the cases the index must bound.
    EXPECT_GT(farHits, 0);
}
