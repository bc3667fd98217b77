#include "layer_presentation/HazardPointReadout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "hazard_data/HazardLayerRepository.h"
#include "hazard_data/HazardTestDb.h"
#include "localisation/LocalizeService.h"
#include "platform/engine/Engine.h"

using namespace QUVO_Base;
using platform::Rect;
using platform::Vector2;
using Answer = HazardPointReadout::Answer;
namespace fs = std::filesystem;

namespace {

constexpr double kLon = 139.84734, kLat = 35.74321;
// A wide window at zoom 13: the capped box (0.0553 wide) leaves its east and west ends unloaded.
const Rect kView(static_cast<float>(kLon) - 0.05f, static_cast<float>(kLat) - 0.02f, 0.1f, 0.04f);

// Flood layer 1: the 3 to 5 m class at the centre, a polygon far to the north-east that only widens its coverage.
// Area layer 7: a named warning zone at the centre and two small polygons whose boxes end its coverage 0.005 degrees
// east of the centre, inside the view. The coverage is measured from the index: layer_meta names a category only.
class HazardPointReadoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PelmoLib::Localize::LocalizeService::ChangeLanguage(platform::SystemLanguage::English);
        const fs::path main = folder.Path() / "db" / "main";
        fs::create_directories(main);
        std::ofstream(main / "legend.png") << "x";
        hazardtest::HazardTestDb db((main / "main.db").string());
        db.AddBox(1, 2, kLon - 0.001, kLat - 0.001, kLon + 0.001, kLat + 0.001);
        db.AddBox(1, 3, kLon + 0.04, kLat + 0.017, kLon + 0.041, kLat + 0.019);
        db.SetType(1, 2);
        db.AddPolyAttr(1, "ff0000/00ff00/0000ff/ffff00", "legend.png");
        db.AddFdInfo(1, 2, 5.0, R"({"English": "3 m to 5 m", "Japanese": "3m～5m"})");
        db.AddBox(7, 0, kLon - 0.002, kLat - 0.002, kLon + 0.002, kLat + 0.002);
        db.AddBox(7, 0, kLon - 0.01, kLat - 0.02, kLon - 0.009, kLat - 0.019);
        db.AddBox(7, 0, kLon + 0.004, kLat + 0.019, kLon + 0.005, kLat + 0.02);
        db.SetType(7, 1);
        db.AddPolyAttr(7, "ff0000", "legend.png");
        db.Exec("CREATE TABLE layer_meta (layerId INTEGER NOT NULL, key TEXT NOT NULL, value);"
                "INSERT INTO layer_meta VALUES (7, 'category.0', '{\"English\": \"Warning zone\"}');");
        db.Close();
        repo.Initialize();
        models = {Build(1), Build(7)};
        metas = {repo.GetLayerMeta(HazardLayerId(1)), repo.GetLayerMeta(HazardLayerId(7))};
    }

    std::shared_ptr<HazardAreaModel> Build(int layerId) {
        auto task = repo.GetHazardLayerModel(HazardLayerId(layerId), kView, 13.0f, HazardLayerType::None, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame(1.0 / 30.0);
            std::this_thread::yield();
        }
        EXPECT_TRUE(task.IsCompleted());
        return std::dynamic_pointer_cast<HazardAreaModel>(task.Result());
    }

    std::vector<HazardPointReadout::Line> Read(Vector2 point) const {
        return HazardPointReadout::Read(models, metas, HazardPointReadout::LoadedAreaOf(models, metas, 13.0f), point);
    }

    std::vector<Answer> Answers(Vector2 point) const {
        std::vector<Answer> answers;
        for (const auto& line : Read(point)) {
            answers.push_back(line.answer);
        }
        return answers;
    }

    platform::Engine engine;
    hazardtest::TempFolder folder;
    HazardLayerRepository repo{folder.Path().string()};
    std::vector<std::shared_ptr<HazardAreaModel>> models;
    std::vector<HazardLayerMeta> metas;
};

Vector2 At(double dLon, double dLat) { return {static_cast<float>(kLon + dLon), static_cast<float>(kLat + dLat)}; }

}  // namespace

TEST_F(HazardPointReadoutTest, TheCategoryInWordsAtTheCentre) {
    const auto lines = Read(At(0, 0));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].layerId.value(), 1);
    EXPECT_EQ(lines[0].layerType, HazardLayerType::FloodDepthArea);
    EXPECT_EQ(lines[0].answer, Answer::Category);
    EXPECT_EQ(lines[0].categoryId.value(), 2);
    EXPECT_EQ(lines[0].categoryText, "3 m to 5 m");
    EXPECT_EQ(lines[1].answer, Answer::Category);
    EXPECT_EQ(lines[1].categoryText, "Warning zone");

    PelmoLib::Localize::LocalizeService::ChangeLanguage(platform::SystemLanguage::Japanese);
    EXPECT_EQ(Read(At(0, 0))[0].categoryText, "3m～5m");
}

// Inside a layer's loaded box and coverage but in no polygon: no hazard area. Past the coverage that ends inside the
// view, or past the loaded box, where a polygon may well lie: no data.
TEST_F(HazardPointReadoutTest, NoHazardAreaInsideTheLoadedPartNoDataOutsideIt) {
    struct Case {
        const char* where;
        Vector2 point;
        std::vector<Answer> answers;
    };
    const std::vector<Case> cases = {
        {"loaded, between polygons", At(0.003, 0.01), {Answer::NoHazardArea, Answer::NoHazardArea}},
        {"past layer 7's coverage", At(0.008, 0.01), {Answer::NoHazardArea, Answer::NoData}},
        {"past the box, on layer 1's far polygon", At(0.0405, 0.018), {Answer::NoData, Answer::NoData}},
        {"outside every coverage", At(-0.045, -0.018), {Answer::NoData, Answer::NoData}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answers(c.point), c.answers) << c.where;
    }
}

// The veil of the same fixture covers what the answers call no data, and lifts where one layer is loaded.
TEST_F(HazardPointReadoutTest, TheVeilAgreesWithTheAnswers) {
    const LoadedHazardArea loaded = HazardPointReadout::LoadedAreaOf(models, metas, 13.0f);
    const auto veil = loaded.VeiledRects(kView);
    const auto veiled = [&](Vector2 point) {
        return std::ranges::any_of(veil, [&](const Rect& r) {
            return point.x >= r.xMin() && point.x <= r.xMax() && point.y >= r.yMin() && point.y <= r.yMax();
        });
    };
    EXPECT_FALSE(veiled(At(0.008, 0.01)));
    EXPECT_TRUE(veiled(At(0.0405, 0.018)));
    EXPECT_TRUE(veiled(At(-0.045, -0.018)));
    EXPECT_FALSE(veiled(At(0, 0)));
    EXPECT_TRUE(loaded.NeedsZoomIn(kView));
}
