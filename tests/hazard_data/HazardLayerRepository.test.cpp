/*
 * Checks how models of hazard layers are built from SQLite files on worker threads. The fixture
 * writes a main database, and Initialize opens it and registers the databases found in numbered
 * folders beside it. GetHazardLayerModel then returns a task, which the tests finish by running
 * frames. Some failures end as a null model with a logged error and abandoned requests as an
 * exception, so the tests read results and captured log lines together. Tests that care about
 * timing block the shared workers with a gate.
 */
#include "hazard_data/HazardLayerRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <fstream>
#include <mutex>
#include <thread>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardFloodDepthAreaModel.h"
#include "hazard_data/HazardIconModel.h"
#include "hazard_data/HazardLayerModelBuilder.h"
#include "hazard_data/HazardTestDb.h"
#include "localisation/LocalizeService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"
#include "platform/core/ThreadPool.h"
#include "shell/LogService.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using namespace hazardtest;
using platform::Rect;
namespace fs = std::filesystem;

namespace {

// The centre of all test data. Boxes around it are given as offsets in degrees, which makes it
// easy to see which of them a query box reaches.
constexpr float kLon = 139.84734f;
constexpr float kLat = 35.74321f;
// About 0.02 degrees around the centre, so that the capped area box (0.0552777) holds everything but the far box.
const Rect kArea(kLon - 0.01f, kLat - 0.01f, 0.02f, 0.02f);

// Creates the file, or cuts an existing one down to one character. Nothing here reads these
// pictures; they only have to exist.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// Holds every worker of the shared pool until Open(), so that a test can act while its build has not run yet.
class PoolGate {
  public:
    // Queues one blocking task per worker and returns once all of them are held, at which point no
    // worker is doing anything else. That makes a gate created at the end of a test a way to wait
    // for abandoned builds.
    PoolGate() {
        const unsigned cores = std::thread::hardware_concurrency();
        // Must match the size of the shared pool: 8 cores give 7, while 1 core or an unknown count
        // gives 2. Too small a number leaves a worker free; too large a one makes the constructor
        // wait for ever, as the held workers never reach the extra tasks.
        workers_ = std::max(2u, cores > 1 ? cores - 1 : 0u);
        for (unsigned i = 0; i < workers_; ++i) {
            platform::ThreadPool::Shared().Enqueue([this] {
                std::unique_lock lock(mutex_);
                ++held_;
                changed_.notify_all();
                // Waiting gives up the mutex, so the other workers can get in and be counted. The
                // condition is tested again on each wake-up, because the same variable also
                // announces changes of held_.
                changed_.wait(lock, [this] { return open_; });
                // Counts the worker out again; the destructor waits for this number to reach 0.
                --held_;
                changed_.notify_all();
            });
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_ == workers_; });
    }
    // Returns when every held worker has left the gate.
    ~PoolGate() {
        // Opens the gate in case the test never did. The tasks use this object's mutex and
        // counters, so it may not go before the last of them has left.
        Open();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_ == 0; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    // Guards the flag and the counter below, which the workers and the test thread both change.
    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned workers_ = 0;
    unsigned held_ = 0;
    bool open_ = false;
};

// Gives each test a fresh folder with a main database whose layers cover the normal kinds and
// several broken ones, and the means to run frames until a build is done. The repository is left
// to the test, since some tests change the files before opening them.
class HazardLayerRepositoryTest : public ::testing::Test {
  protected:
    platform::FrameScheduler scheduler;
    std::int64_t frame = 0;
    // Declared before the paths that are made from it, as members are initialised in this order.
    TempFolder folder;
    fs::path dbRoot = folder.Path() / "db";
    fs::path mainRoot = dbRoot / "main";
    // Layer 8: one good polygon and three bad rows.
    int layer8Box = 0, badPoly = 0, indexOutOfRange = 0, nonFiniteVertex = 0;
    // Row ids given out by the database, noted while filling it so that tests need not assume
    // their values.
    int centre = 0, east = 0, far = 0;
    int shelter = 0, school = 0, untitled = 0;

    void SetUp() override {
        // Switches on the debug lines with timings and reuse counts that some tests look for. The
        // flag is static, so TearDown has to put it back for the tests that follow.
        PelmoLib::LogService::isDebugMode = true;
        // Decides what {lang} in stored file names turns into: "legend_{lang}.png" becomes
        // "legend_English.png".
        PelmoLib::Localize::LocalizeService::ChangeLanguage(platform::SystemLanguage::English);
        fs::create_directories(mainRoot);
        // Only these pictures exist. A stored name without a file gives an empty path and a logged
        // "GetFilePath:" error, which is what the school's icons are for.
        Touch(mainRoot / "legend_English.png");
        Touch(mainRoot / "shelter_English.png");
        Touch(mainRoot / "shelter_sel.png");
        // Local to this method, so the helper is gone before a test opens the file through a
        // repository.
        HazardTestDb db((mainRoot / "main.db").string());
        // Area layer 1: one polygon at the centre, one beside it, one outside every box.
        centre = db.AddBox(1, 0, kLon - 0.0002, kLat - 0.0002, kLon + 0.0002, kLat + 0.0002);
        // Reaches 0.006 degrees east, inside kArea, which extends 0.01 to each side.
        east = db.AddBox(1, 1, kLon + 0.005, kLat - 0.001, kLon + 0.006, kLat + 0.001);
        // Starts 0.1 degrees away, while even the largest area box extends only about 0.028 from
        // its centre.
        far = db.AddBox(1, 2, kLon + 0.1, kLat, kLon + 0.2, kLat + 0.1);
        db.SetType(1, 1);
        // One string holds the colours of all categories, separated by slashes and in the order of
        // the category numbers.
        db.AddPolyAttr(1, "ff0000/00ff00/0000ff", "legend_{lang}.png");
        // Sub-layer 3 of layer 1 re-uses the eastern polygon with category 5.
        db.AddSubLayer(1, 3);
        // The polygon has category 1 in layer 1 but 5 in the sub-layer, so a mix-up of the two
        // would show.
        db.AddPolySub(east, 3, 5);
        db.AddPolyAttr(3, "aaaaaa", "");
        // Flood-depth layer 2 with an overlay up to zoom 14.
        db.AddBox(2, 0, kLon - 0.0002, kLat - 0.0002, kLon + 0.0002, kLat + 0.0002);
        // Lies 0.005 degrees off the centre: outside the tiny box used while the overlay covers
        // the zoom, inside the normal one.
        db.AddBox(2, 1, kLon + 0.005, kLat - 0.001, kLon + 0.006, kLat + 0.001);
        db.SetType(2, 2);
        db.AddTileAttr(2, "tiles/{zoom}/{x}/{y}.png", 14, 0.75);
        db.AddFdInfo(2, 0, 0.5, R"({"English": "up to 0.5 m"})");
        db.AddFdInfo(2, 1, 3.0, R"({"English": "0.5 m to 3 m"})");
        // Icon layer 5 and its sub-layer 6.
        shelter = db.AddPoint(5, 0, kLon, kLat, "Sample shelter", R"({"English": "Hall/Open"})");
        // 0.01 degrees east is the very edge of kArea. The box for icons is at least 0.0221108
        // wide, about 0.011 to each side, so this point is within it.
        school = db.AddPoint(5, 1, kLon + 0.01, kLat, "Sample school", "{}");
        untitled = db.AddPoint(5, 1, kLon - 0.01, kLat + 0.01, "", "");
        db.AddPoint(5, 0, kLon + 0.5, kLat, "Too far", "");
        db.SetType(5, 0);
        db.AddPointAttr(5, 0, "shelter_{lang}.png", "shelter_sel.png", "shelter_page");
        // Neither picture is on disk, and the one for the selected state has no name at all.
        db.AddPointAttr(5, 1, "school_{lang}.png", "", "school_page");
        db.AddSubLayer(5, 6);
        // The school has category 1 in layer 5 but 0 here, which gives it the shelter's picture in
        // the sub-layer.
        db.AddPointSub(school, 6, 0);
        // Broken and odd layers.
        badPoly = db.AddPolygon(8, 0, std::vector<std::uint8_t>(24), HazardTestDb::TriBlob({0, 1, 2}), kLon, kLon, kLat,
                                kLat);
        const std::vector<HazardTestDb::LonLat> triangle = {{kLon, kLat}, {kLon + 0.0001, kLat}, {kLon, kLat + 0.0001}};
        // Three vertices allow the indices 0 to 2, so the 3 points past the end.
        indexOutOfRange = db.AddPolygon(8, 0, HazardTestDb::VtxBlob(triangle), HazardTestDb::TriBlob({0, 1, 3}), kLon,
                                        kLon, kLat, kLat);
        // The vertex in the middle has a latitude that is not a number, while the size of the data
        // is right.
        nonFiniteVertex = db.AddPolygon(8, 0, HazardTestDb::VtxBlob({triangle[0], {kLon, std::nan("")}, triangle[2]}),
                                        HazardTestDb::TriBlob({0, 1, 2}), kLon, kLon, kLat, kLat);
        layer8Box = db.AddBox(8, 0, kLon - 0.0002, kLat - 0.0002, kLon + 0.0002, kLat + 0.0002);
        db.SetType(8, 1);
        db.AddPoint(9, 0, kLon, kLat, "a", "");
        db.AddPointAttr(9, 0, "a.png", "a.png", "");
        // A second row for category 0 of the same layer, so the attributes cannot be keyed by
        // category.
        db.AddPointAttr(9, 0, "b.png", "b.png", "");
        db.SetType(9, 0);
        // Gives layer 7 a kind that the builder does not know.
        db.SetType(7, 7);
    }

    void TearDown() override { PelmoLib::LogService::isDebugMode = false; }

    // Writes a folder and a database of the same name, which is the pattern the folder scan
    // expects. The layer id is passed separately, so a test can pair it with a name that is no
    // number. The layer gets two polygons, both inside kArea, and no legend, so building it logs a
    // "GetFilePath:" error.
    void MakeExternal(const std::string& name, int layerId) {
        const fs::path dir = dbRoot / name;
        fs::create_directories(dir);
        HazardTestDb db((dir / (name + ".db")).string());
        db.AddBox(layerId, 0, kLon - 0.001, kLat - 0.001, kLon + 0.001, kLat + 0.001);
        db.AddBox(layerId, 0, kLon + 0.001, kLat - 0.001, kLon + 0.002, kLat + 0.001);
        db.SetType(layerId, 1);
    }

    // Advances the simulated clock by 1/30 s and runs what has become due. The frame number never
    // repeats, so time only moves forward.
    void RunFrame() {
        ++frame;
        scheduler.BeginFrame(static_cast<double>(frame) / 30.0, frame);
        scheduler.RunDue();
    }

    // Drives frames until the task ends; the deadline only guards against a hang.
    template <class T>
    T Await(platform::Task<T>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            RunFrame();
            // Gives the worker threads a chance to run between two frames.
            std::this_thread::yield();
        }
        EXPECT_TRUE(task.IsCompleted());
        // Passes on how the task ended: for an abandoned one this throws, which the tests on
        // cancelling rely on.
        return task.Result();
    }

    // Requests one layer over kArea and waits for it. The default type None leaves the kind to be
    // read from the layer's hz_type row, so a layer without such a row fails. The default zoom of
    // 16 is above the limit of 14 set for the overlay of layer 2, so that layer comes with all its
    // polygons. A failed build returns null.
    std::shared_ptr<HazardLayerModel> Build(HazardLayerRepository& repo, int layerId,
                                            HazardLayerType type = HazardLayerType::None, float zoom = 16.0f,
                                            std::shared_ptr<HazardLayerModel> prev = nullptr) {
        auto task = repo.GetHazardLayerModel(HazardLayerId(layerId), kArea, zoom, type, std::move(prev));
        return Await(task);
    }

    // Sorted, because the order of the polygons in a model is not what the tests are about.
    // Expected lists can then name the rows in the order they were inserted.
    static std::vector<int> Ids(const HazardAreaModel& area) {
        std::vector<int> ids;
        for (const auto& poly : area.polys) {
            ids.push_back(poly->id.value());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

}  // namespace

TEST_F(HazardLayerRepositoryTest, AreaLayerModel) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    const auto model = Build(repo, 1);
    const auto* area = dynamic_cast<const HazardAreaModel*>(model.get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->layerType, HazardLayerType::Area);
    EXPECT_TRUE(area->layerId.EqualId(1));
    // The far polygon belongs to the layer too but is missing here, since the query box does not
    // reach it.
    EXPECT_EQ(Ids(*area), (std::vector<int>{centre, east}));
    const auto eastPoly =
        std::find_if(area->polys.begin(), area->polys.end(), [&](auto& p) { return p->id.EqualId(east); });
    EXPECT_TRUE((*eastPoly)->categoryId.EqualId(1));
    // A box has four corners and is drawn as two triangles of three indices each.
    EXPECT_EQ((*eastPoly)->vertices.size(), 4u);
    EXPECT_EQ((*eastPoly)->indeces.size(), 6u);
    EXPECT_EQ(area->categoryClrs, (std::vector<std::string>{"ff0000", "00ff00", "0000ff"}));
    EXPECT_EQ(area->legend, (mainRoot / "legend_English.png").string());
    // No overlay row: an overlay that is never used.
    ASSERT_NE(area->tileLyr, nullptr);
    EXPECT_EQ(area->tileLyr->tileUrl, "");
    EXPECT_EQ(area->tileLyr->zoom, 0);
    EXPECT_FALSE(area->useTileLayer());

    auto& log = testsupport::LogCapture::Current();
    EXPECT_TRUE(log.Contains("poly 総時間:\t"));
    // The second number counts the polygons of the build, the first those taken over from an
    // earlier model, and none was passed.
    EXPECT_TRUE(log.Contains("\n使いまわし:\t0/2"));
    EXPECT_TRUE(log.Contains("HazardLayerRepo:GetHazardPolygonModels"));
}

// A sub-layer has no polygons of its own: it lists rows of its parent and gives them categories of
// its own. The model must therefore carry id 3 and category 5, not the parent's 1 and 1.
TEST_F(HazardLayerRepositoryTest, SubLayerAreaModelCarriesTheSubLayerAndItsCategories) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");  // the sub-layer has no legend
    const auto model = Build(repo, 3);
    const auto* area = dynamic_cast<const HazardAreaModel*>(model.get());
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->layerId.EqualId(3));
    ASSERT_EQ(Ids(*area), std::vector<int>{east});
    EXPECT_TRUE(area->polys[0]->categoryId.EqualId(5));
    EXPECT_EQ(area->categoryClrs, std::vector<std::string>{"aaaaaa"});
    EXPECT_EQ(area->legend, "");
    EXPECT_TRUE(
        repo.GetSubCategoryIdByPolygonId(HazardLayerId(1), HazardLayerId(3), HazardLayerItemId(east)).EqualId(5));
    // The centre polygon belongs to the parent but is not listed for the sub-layer; asking for its
    // category throws instead of returning a default.
    EXPECT_THROW(repo.GetSubCategoryIdByPolygonId(HazardLayerId(1), HazardLayerId(3), HazardLayerItemId(centre)),
                 platform::InvalidOperationException);
}

TEST_F(HazardLayerRepositoryTest, FloodDepthModelAndTheOverlayBox) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");  // layer 2 has no legend row
    // Map zoom 14.5 rounds to 14, which the overlay covers: only the polygon at the centre is read.
    const auto covered =
        std::dynamic_pointer_cast<HazardFloodDepthAreaModel>(Build(repo, 2, HazardLayerType::None, 14.5f));
    ASSERT_NE(covered, nullptr);
    EXPECT_EQ(covered->polys.size(), 1u);
    EXPECT_EQ(covered->tileLyr->tileUrl, (mainRoot / "tiles/{zoom}/{x}/{y}.png").string());
    EXPECT_EQ(covered->tileLyr->alpha, 0.75f);
    EXPECT_TRUE(covered->useTileLayer());
    ASSERT_EQ(covered->ctgryFdMdls.size(), 2u);
    // The depth and its text are kept per category, and category 1 is the second of the two stored
    // rows.
    EXPECT_EQ(covered->floodDepthModel(HazardCategoryId(1))->depth, 3.0f);
    EXPECT_EQ(covered->floodDepthModel(HazardCategoryId(1))->infos(), "0.5 m to 3 m");

    const auto capped =
        std::dynamic_pointer_cast<HazardFloodDepthAreaModel>(Build(repo, 2, HazardLayerType::None, 14.6f));
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->polys.size(), 2u);
}

TEST(HazardLayerQueryBoxTest, BoxSizesAndZoomRounding) {
    const Rect area(139.0f, 35.0f, 0.01f, 0.3f);
    // Icons use a lower limit per side: the width of 0.01 grows to 0.0221108, while the height of
    // 0.3 is already larger and stays.
    const Rect icon = HazardLayerModelBuilder::IconQueryBox(area);
    EXPECT_EQ(icon.size(), platform::Vector2(0.0221108f, 0.3f));
    EXPECT_EQ(icon.center(), area.center());
    // Areas use an upper limit per side: the height of 0.3 is cut to 0.0552777 and the width of
    // 0.01 stays. Zoom 16 is above the overlay zoom of 0, so the tiny box does not apply.
    const Rect capped = HazardLayerModelBuilder::AreaQueryBox(area, 16.0f, 0);
    EXPECT_EQ(capped.size(), platform::Vector2(0.01f, 0.0552777f));
    EXPECT_EQ(capped.center(), area.center());

    struct Case {
        int overlayZoom;
        float mapZoom;
        bool small;
    };
    // Halves go to the even neighbour: 14.5 becomes 14 and is covered by an overlay up to 14, but
    // 15.5 becomes 16 and is not covered by one up to 15. An overlay zoom of 0 follows the same
    // rule, with 0.5 going to 0.
    const Case cases[] = {{14, 14.5f, true}, {14, 14.6f, false}, {15, 15.5f, false}, {14, 13.0f, true},
                          {0, 0.5f, true},   {0, 0.6f, false},   {0, 1.0f, false}};
    for (const auto& c : cases) {
        const Rect box = HazardLayerModelBuilder::AreaQueryBox(area, c.mapZoom, c.overlayZoom);
        EXPECT_EQ(box.size() == platform::Vector2(0.001f, 0.001f), c.small) << c.overlayZoom << " at " << c.mapZoom;
        EXPECT_NEAR(box.center().x, area.center().x, 1e-5f);
    }
}

TEST_F(HazardLayerRepositoryTest, IconLayerAndItsSubLayer) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    auto& log = testsupport::LogCapture::Current();
    log.ExpectError("GetFilePath:");  // the school has no icons on disk
    const auto icons = std::dynamic_pointer_cast<HazardIconModel>(Build(repo, 5));
    ASSERT_NE(icons, nullptr);
    EXPECT_TRUE(icons->layerId.EqualId(5));
    EXPECT_EQ(icons->layerType, HazardLayerType::Icon);
    std::vector<int> ids;
    for (const auto& [id, point] : icons->pnts) {
        EXPECT_TRUE(point->id.EqualId(id));
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    // The fourth point of the layer lies 0.5 degrees away and is not read.
    EXPECT_EQ(ids, (std::vector<int>{shelter, school, untitled}));
    EXPECT_EQ(icons->pnts.at(shelter)->infos(), "Hall/Open");
    // This point was stored with neither a title nor an information text.
    EXPECT_FALSE(icons->pnts.at(untitled)->CanSelectable());
    const auto& shelterIcons = *icons->ctgryAttrs.at(0);
    EXPECT_EQ(shelterIcons.iconNormal, (mainRoot / "shelter_English.png").string());
    EXPECT_EQ(shelterIcons.iconSelect, (mainRoot / "shelter_sel.png").string());
    EXPECT_EQ(shelterIcons.customData, "shelter_page");
    // The category keeps its entry when its picture is missing; only the path is empty.
    EXPECT_EQ(icons->ctgryAttrs.at(1)->iconNormal, "");
    EXPECT_TRUE(log.Contains("pnt 総時間:\t"));

    // The sub-layer's model keeps its own id and holds only the listed points, with the parent's pictures.
    const auto sub = std::dynamic_pointer_cast<HazardIconModel>(Build(repo, 6));
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->layerId.EqualId(6));
    EXPECT_EQ(sub->layerType, HazardLayerType::Icon);
    ASSERT_EQ(sub->pnts.size(), 1u);
    EXPECT_TRUE(sub->pnts.begin()->second->id.EqualId(school));
    // Layer 6 has no attribute rows of its own, so this path can only come from the rows of layer
    // 5.
    EXPECT_EQ(sub->ctgryAttrs.at(0)->iconNormal, (mainRoot / "shelter_English.png").string());
}

TEST_F(HazardLayerRepositoryTest, BuildsThatYieldNoModel) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    auto& log = testsupport::LogCapture::Current();
    // An unknown kind: no model and no error.
    EXPECT_EQ(Build(repo, 7), nullptr);
    // Has to be asked before the loop below, whose builds do log errors.
    EXPECT_TRUE(log.Messages(platform::LogLevel::Error).empty());

    struct Case {
        int layerId;
        const char* error;
    };
    // In layer 9 two attribute rows share category 0, which cannot both go under one key. Both
    // failures are caught in the build: the caller gets null and the log the reason.
    const Case cases[] = {
        {9, "GetHazardLayerModel:An item with the same key has already been added. Key: 0"},
        {42, "GetHazardLayerModel:Sequence contains no elements"},  // no hz_type row
    };
    for (const auto& c : cases) {
        log.ExpectError(c.error);
        EXPECT_EQ(Build(repo, c.layerId), nullptr) << c.layerId;
        EXPECT_TRUE(log.Contains(c.error)) << c.layerId;
    }
}

TEST_F(HazardLayerRepositoryTest, AMissingTableOrColumnFailsTheBuild) {
    // Each change breaks one layer kind: flood depth needs the dropped table, icons need the
    // dropped column. It is made before the repository opens the file.
    HazardTestDb::ExecOn((mainRoot / "main.db").string(), "DROP TABLE fd_info; ALTER TABLE pnt DROP COLUMN lat;");
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    auto& log = testsupport::LogCapture::Current();
    log.ExpectError("GetHazardLayerModel:no such table: fd_info");
    log.ExpectError("GetHazardLayerModel:no such column: lat");
    EXPECT_EQ(Build(repo, 2), nullptr);
    EXPECT_EQ(Build(repo, 5), nullptr);
    EXPECT_TRUE(log.Contains("GetHazardLayerModel:no such table: fd_info"));
    EXPECT_TRUE(log.Contains("GetHazardLayerModel:no such column: lat"));
}

TEST_F(HazardLayerRepositoryTest, ABuildWithoutTheMainDatabaseFails) {
    // Initialize is left out on purpose, so there is no main database to ask. The request must
    // still end with null and an error instead of throwing.
    HazardLayerRepository repo(folder.Path().string());
    testsupport::LogCapture::Current().ExpectError(
        "GetHazardLayerModel:Object reference not set to an instance of an object");
    EXPECT_EQ(Build(repo, 1), nullptr);
}

TEST_F(HazardLayerRepositoryTest, ThePreviousModelsPolygonsAreReusedAsTheSameObjects) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    auto first = std::dynamic_pointer_cast<HazardAreaModel>(Build(repo, 1, HazardLayerType::Area));
    ASSERT_NE(first, nullptr);
    // Only the centre polygon comes from the earlier model; the other is decoded.
    first->polys.erase(
        std::remove_if(first->polys.begin(), first->polys.end(), [&](auto& p) { return !p->id.EqualId(centre); }),
        first->polys.end());
    // Drops the lines of the first build, so the count found below belongs to the second.
    testsupport::LogCapture::Current().Clear();
    const auto second = std::dynamic_pointer_cast<HazardAreaModel>(Build(repo, 1, HazardLayerType::Area, 16.0f, first));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Ids(*second), (std::vector<int>{centre, east}));
    for (const auto& poly : second->polys) {
        // Compares the pointers, not the contents: the centre polygon must be the very object of
        // the earlier model, and the eastern one must not be.
        EXPECT_EQ(poly == first->polys[0], poly->id.EqualId(centre));
    }
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("\n使いまわし:\t1/2"));
}

TEST_F(HazardLayerRepositoryTest, ANewerRequestAbandonsTheOlder) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    auto older = repo.GetHazardLayerModel(HazardLayerId(1), kArea, 16.0f, HazardLayerType::Area, nullptr);
    // A request for another layer in between: only requests for the same layer replace each other,
    // so this one has to finish.
    auto other = repo.GetHazardLayerModel(HazardLayerId(5), kArea, 16.0f, HazardLayerType::Icon, nullptr);
    auto newer = repo.GetHazardLayerModel(HazardLayerId(1), kArea, 16.0f, HazardLayerType::Area, nullptr);
    // The older request ends at once, inside the newer call.
    ASSERT_TRUE(older.IsCompleted());
    EXPECT_THROW(older.Result(), platform::OperationCanceledException);
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");  // the school's icons
    EXPECT_NE(Await(newer), nullptr);
    EXPECT_NE(Await(other), nullptr);

    auto a = repo.GetHazardLayerModel(HazardLayerId(1), kArea, 16.0f, HazardLayerType::Area, nullptr);
    auto b = repo.GetHazardLayerModel(HazardLayerId(2), kArea, 16.0f, HazardLayerType::None, nullptr);
    // Ends the requests of both layers at once, and the awaits below throw for each.
    repo.TaskCancelAll();
    repo.TaskCancel(HazardLayerId(1));  // nothing left to cancel
    EXPECT_THROW(Await(a), platform::OperationCanceledException);
    EXPECT_THROW(Await(b), platform::OperationCanceledException);
    // Lets the abandoned builds end before the fixture goes.
    PoolGate drained;
}

// Two full decodes of one layer at once would hold twice its memory: the abandoned one stops early.
TEST_F(HazardLayerRepositoryTest, AnAbandonedBuildStopsDecoding) {
    // Three times the interval at which a build looks whether it was abandoned, so there are
    // checks well before the last row.
    const int rows = 3 * HazardLayerModelBuilder::kRowsPerAbandonCheck;
    {
        fs::create_directories(dbRoot / "40");
        HazardTestDb db((dbRoot / "40" / "40.db").string());
        for (int i = 0; i < rows; ++i) {
            // Lays the boxes out in rows of 32, each 0.0003 degrees from the next and 0.0001 wide
            // so that none overlap. Box 33, for example, is the second in the second row: i % 32 =
            // 1 and i / 32 = 1.
            const double lon = kLon - 0.005 + (i % 32) * 0.0003;
            const double lat = kLat - 0.005 + (i / 32) * 0.0003;
            db.AddBox(40, 0, lon, lat, lon + 0.0001, lat + 0.0001);
        }
        db.SetType(40, 1);
    }
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    testsupport::LogCapture::Current().Clear();
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");  // the layer has no legend
    std::shared_ptr<HazardLayerModel> built;
    {
        // With all workers held, both requests are queued before either can run, so the older is
        // already abandoned when a worker gets to it.
        PoolGate gate;
        auto older = repo.GetHazardLayerModel(HazardLayerId(40), kArea, 16.0f, HazardLayerType::Area, nullptr);
        auto newer = repo.GetHazardLayerModel(HazardLayerId(40), kArea, 16.0f, HazardLayerType::Area, nullptr);
        gate.Open();
        built = Await(newer);
    }
    // Counting the log lines while the abandoned build could still write one would make the result
    // depend on timing.
    PoolGate drained;  // the abandoned build has ended
    const auto area = std::dynamic_pointer_cast<HazardAreaModel>(built);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->polys.size(), static_cast<std::size_t>(rows));
    const auto messages = testsupport::LogCapture::Current().Messages();
    // The line of a build that decoded every row and reused none. It has to appear once, from the
    // newer build; a second would mean the older one ran to its end.
    const std::string decodedAll = "\n使いまわし:\t0/" + std::to_string(rows);
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [&](const std::string& m) { return m.find(decodedAll) != std::string::npos; }),
              1);
}

TEST_F(HazardLayerRepositoryTest, FolderScanRegistersNumberedDatabasesOnly) {
    MakeExternal("12", 12);
    // The folder has a working database, but its name is not a number, so it cannot stand for a
    // layer id.
    MakeExternal("abc", 13);
    fs::create_directories(dbRoot / "14");  // no database inside
    Touch(dbRoot / "15.db");                // a file, not a folder
    // A database that does not open, under the id of a main database layer.
    fs::create_directories(dbRoot / "1");
    // A folder with the right form but unreadable contents: Initialize has to pass over it without
    // throwing, and layer 1 must still be answered by the main database.
    std::ofstream(dbRoot / "1" / "1.db") << std::string(4096, 'x');
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    const auto ids = repo.ExternalDbLayerIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(ids[0].EqualId(12));
    EXPECT_TRUE(repo.IsContainExternalLayerDB(HazardLayerId(12)));
    EXPECT_FALSE(repo.IsContainExternalLayerDB(HazardLayerId(13)));
    EXPECT_FALSE(repo.IsContainExternalLayerDB(HazardLayerId(1)));
    // The path handed out is the folder, not the file inside it.
    EXPECT_EQ(repo.GetExternalLayerDbPath(HazardLayerId(12)), (dbRoot / "12").string());
    const auto mainLayer = std::dynamic_pointer_cast<HazardAreaModel>(Build(repo, 1));
    ASSERT_NE(mainLayer, nullptr) << "layer 1 is the main database's";
    EXPECT_EQ(Ids(*mainLayer), (std::vector<int>{centre, east}));

    // Layer 12 is answered by its own database; a second Initialize changes nothing.
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");
    const auto area = std::dynamic_pointer_cast<HazardAreaModel>(Build(repo, 12));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->polys.size(), 2u);
    repo.Initialize();
    EXPECT_EQ(repo.ExternalDbLayerIds().size(), 1u);
}

TEST_F(HazardLayerRepositoryTest, AddingAndRemovingExternalDatabases) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    // The folder does not exist yet. The call registers nothing and does not throw, and it adds
    // nothing to the remembered ids counted below.
    repo.AddExternalLayerDB(HazardLayerId(12), (dbRoot / "12").string());  // nothing there yet
    EXPECT_FALSE(repo.IsContainExternalLayerDB(HazardLayerId(12)));
    MakeExternal("12", 12);
    repo.AddExternalLayerDB(HazardLayerId(12), (dbRoot / "12").string());
    // Adding the same layer again replaces its registration. One removal is enough afterwards, and
    // the second finds nothing and does no harm.
    repo.AddExternalLayerDB(HazardLayerId(12), (dbRoot / "12").string());
    EXPECT_TRUE(repo.IsContainExternalLayerDB(HazardLayerId(12)));
    repo.RemoveExternalLayerDB(HazardLayerId(12));
    repo.RemoveExternalLayerDB(HazardLayerId(12));
    EXPECT_FALSE(repo.IsContainExternalLayerDB(HazardLayerId(12)));
    // Every registration is remembered, in order, duplicates kept.
    EXPECT_EQ(repo.ExternalDbLayerIds().size(), 2u);

    // A file that is no database fails to open, after the earlier registration was removed.
    MakeExternal("16", 16);
    repo.AddExternalLayerDB(HazardLayerId(16), (dbRoot / "16").string());
    ASSERT_TRUE(repo.IsContainExternalLayerDB(HazardLayerId(16)));
    // Overwrites the file of a layer that is registered at this moment, so the next call has to
    // open something that is no longer a database.
    std::ofstream(dbRoot / "16" / "16.db") << "this is not an SQLite database, only text long enough to be read";
    try {
        repo.AddExternalLayerDB(HazardLayerId(16), (dbRoot / "16").string());
        FAIL() << "a file that is no database was registered";
    } catch (const platform::SQLiteException& e) {
        EXPECT_NE(std::string(e.what()).find("file is not a database"), std::string::npos) << e.what();
    }
    // The old registration is taken away before the new file is tried, so a failure leaves the
    // layer with none.
    EXPECT_FALSE(repo.IsContainExternalLayerDB(HazardLayerId(16)));
}

// Builds of layers of one database run at once on the workers, each on a connection of its own, while newer requests
// abandon older ones and the main thread reads the same database: every build that is waited for comes out whole.
TEST_F(HazardLayerRepositoryTest, BuildsOfOneDatabaseRunAtOnceWhileTheMainThreadReads) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    testsupport::LogCapture::Current().AllowAnyError();  // icons without pictures
    // Repeated because the workers meet in a different order each time; one round could pass by
    // luck.
    for (int round = 0; round < 30; ++round) {
        // Keeps the replaced request until the end of the round without waiting for it; its result
        // is of no interest.
        std::vector<platform::Task<std::shared_ptr<HazardLayerModel>>> abandoned;
        abandoned.push_back(repo.GetHazardLayerModel(HazardLayerId(1), kArea, 16.0f, HazardLayerType::Area, nullptr));
        auto area = repo.GetHazardLayerModel(HazardLayerId(1), kArea, 16.0f, HazardLayerType::Area, nullptr);
        auto sub = repo.GetHazardLayerModel(HazardLayerId(3), kArea, 16.0f, HazardLayerType::Area, nullptr);
        auto depth = repo.GetHazardLayerModel(HazardLayerId(2), kArea, 16.0f, HazardLayerType::None, nullptr);
        auto icons = repo.GetHazardLayerModel(HazardLayerId(5), kArea, 16.0f, HazardLayerType::Icon, nullptr);
        // These two reads go to the same database on the main thread while the builds just
        // requested may be running.
        EXPECT_TRUE(repo.GetSubCategoryIdByPolygonId(HazardLayerId(1), HazardLayerId(3), HazardLayerItemId(east))
                        .EqualId(5));
        EXPECT_NE(repo.GetIconInfo(HazardLayerId(5), HazardLayerId(shelter)), nullptr);
        const auto areaModel = std::dynamic_pointer_cast<HazardAreaModel>(Await(area));
        const auto subModel = std::dynamic_pointer_cast<HazardAreaModel>(Await(sub));
        ASSERT_NE(areaModel, nullptr);
        ASSERT_NE(subModel, nullptr);
        EXPECT_EQ(Ids(*areaModel), (std::vector<int>{centre, east}));
        EXPECT_EQ(Ids(*subModel), (std::vector<int>{east}));
        EXPECT_NE(std::dynamic_pointer_cast<HazardFloodDepthAreaModel>(Await(depth)), nullptr);
        const auto iconModel = std::dynamic_pointer_cast<HazardIconModel>(Await(icons));
        ASSERT_NE(iconModel, nullptr);
        EXPECT_EQ(iconModel->pnts.size(), 3u);
    }
    // Waits until no worker runs a build any more. It is declared after the repository, so it also
    // goes first.
    PoolGate drained;
}

TEST_F(HazardLayerRepositoryTest, ABuildOutlivesTheRemovalOfItsDatabase) {
    MakeExternal("12", 12);
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    // Holds the build back until both the removal and Dispose have happened, so it starts only
    // when the repository no longer knows the database.
    auto gate = std::make_unique<PoolGate>();
    auto task = repo.GetHazardLayerModel(HazardLayerId(12), kArea, 16.0f, HazardLayerType::Area, nullptr);
    repo.RemoveExternalLayerDB(HazardLayerId(12));
    repo.Dispose();
    // Opens the gate and waits for the held workers to leave it; the build can then run.
    gate.reset();
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");
    const auto area = std::dynamic_pointer_cast<HazardAreaModel>(Await(task));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->polys.size(), 2u);
    // After Dispose the repository answers nothing until it is initialised again.
    EXPECT_FALSE(repo.GetPointCustomData(HazardLayerId(5), HazardCategoryId(0)).has_value());
    repo.Initialize();
    // Removing a registration leaves the files alone, so the folder scan finds layer 12 again.
    EXPECT_TRUE(repo.IsContainExternalLayerDB(HazardLayerId(12)));
}

// Builds open connections of their own; when the file can no longer be opened, they read through the one opened with
// the registration, which still holds the file.
TEST_F(HazardLayerRepositoryTest, ABuildRunsWhenItsDatabaseFileWentAfterTheRegistration) {
    MakeExternal("12", 12);
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    // On Linux a removed file stays readable through a handle that is already open, while opening
    // it by its path fails.
    fs::remove(dbRoot / "12" / "12.db");
    testsupport::LogCapture::Current().ExpectError("GetFilePath:");
    const auto area = std::dynamic_pointer_cast<HazardAreaModel>(Build(repo, 12, HazardLayerType::Area));
    // Both polygons are there: losing the path must not cost the layer any of its contents.
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->polys.size(), 2u);
}

TEST_F(HazardLayerRepositoryTest, MainThreadReads) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    EXPECT_EQ(repo.GetPointCustomData(HazardLayerId(5), HazardCategoryId(1)), "school_page");
    // A sub-layer's categories are read through its parent.
    EXPECT_EQ(repo.GetPointCustomData(HazardLayerId(6), HazardCategoryId(1)), "school_page");
    // An unknown category gives no value at all, which is different from an empty text.
    EXPECT_FALSE(repo.GetPointCustomData(HazardLayerId(5), HazardCategoryId(9)).has_value());
    // The second argument is the row id of the point, although it is wrapped in the type for layer
    // ids.
    const auto info = repo.GetIconInfo(HazardLayerId(5), HazardLayerId(shelter));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->title, "Sample shelter");
    EXPECT_EQ(repo.GetIconInfo(HazardLayerId(5), HazardLayerId(999)), nullptr);
}

TEST_F(HazardLayerRepositoryTest, InitializeFailsWithoutTheMainDatabase) {
    fs::remove(mainRoot / "main.db");
    HazardLayerRepository repo(folder.Path().string());
    EXPECT_THROW(repo.Initialize(), platform::SQLiteException);
    // SQLite can create a missing file when opening it. An empty database left behind here would
    // let the next start succeed without any layers.
    EXPECT_FALSE(fs::exists(mainRoot / "main.db"));
}

TEST_F(HazardLayerRepositoryTest, BadPolygonRowsAreSkippedAndReportedOncePerSession) {
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    auto& log = testsupport::LogCapture::Current();
    struct Case {
        int row;
        std::string reason;
    };
    // The reasons follow the checks on the stored data: a vertex takes 16 bytes, so 24 hold one
    // and a half; an index must name an existing vertex; coordinates must be finite.
    const Case cases[] = {
        {badPoly, "vtx: 24 bytes is not a multiple of 16"},
        {indexOutOfRange, "tri_idx: index 3 is outside the 3 vertices"},
        {nonFiniteVertex, "vtx: vertex 1 is not a finite coordinate"},
    };
    // Builds the expected beginning of the line, which names the layer and the row so that the bad
    // data can be found.
    auto lineOf = [](const Case& c) { return "HazardLayerRepo:layer 8: polygon " + std::to_string(c.row) + " skipped: "; };
    for (const auto& c : cases) {
        log.ExpectError(lineOf(c) + c.reason);
    }
    log.ExpectError("GetFilePath:");  // layer 8 has no legend

    // The good polygon is built; each bad one is named once, however often the layer is built again.
    for (int build = 0; build < 3; ++build) {
        const auto area = std::dynamic_pointer_cast<HazardAreaModel>(Build(repo, 8));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(Ids(*area), std::vector<int>{layer8Box});
    }
    const auto errors = log.Messages(platform::LogLevel::Error);
    for (const auto& c : cases) {
        // Three builds met each bad row three times, yet the line may stand in the log once. Whole
        // lines are counted, so the reason has to match exactly too.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), lineOf(c) + c.reason), 1) << c.reason;
    }
    // A bad row costs only itself; this line would mean that the whole build had failed.
    EXPECT_FALSE(log.Contains("GetHazardLayerModel:"));
}

TEST_F(HazardLayerRepositoryTest, StoredPathsOutsideTheDatabaseFolderAreRefused) {
    // Every refused path names a file that exists, so only the refusal can empty it.
    Touch(dbRoot / "x.png");
    fs::create_directories(mainRoot / "sub");
    Touch(mainRoot / "sub" / "x.png");
    Touch(mainRoot / "x.png");
    const std::string outside = (dbRoot / "x.png").string();
    struct Case {
        std::string path;
        std::string built;  // below the database's folder; "" when refused
    };
    // What counts is where a path ends, not whether it contains "..": "a/../../x.png" climbs out
    // of the folder and is refused, while "sub/../x.png" stays inside and is kept as written.
    // Absolute paths and file addresses are refused too.
    const Case cases[] = {
        {"../x.png", ""},
        {outside, ""},
        {"a/../../x.png", ""},
        {"file://" + outside, ""},
        {"sub/x.png", (mainRoot / "sub/x.png").string()},
        {"sub/../x.png", (mainRoot / "sub/../x.png").string()},
    };
    auto& log = testsupport::LogCapture::Current();
    log.ExpectError("GetFilePath:");  // the school's icons
    for (const auto& c : cases) {
        // Puts the same path into the three places that hold one: the legend of layer 1, the icon
        // of layer 5 and the tile address of layer 2.
        HazardTestDb::ExecOn((mainRoot / "main.db").string(),
                             "UPDATE poly_lyr_attr SET legend = '" + c.path + "' WHERE layerId = 1;"
                             "UPDATE pnt_lyr_attr SET icon = '" + c.path + "' WHERE layerId = 5 AND ctgry = 0;"
                             "UPDATE tile_lyr_attr SET tileUrl = '" + c.path + "' WHERE layerId = 2;");
        // A new repository for each case opens the database after the change.
        HazardLayerRepository repo(folder.Path().string());
        repo.Initialize();
        // Forgets the lines of the case before, so that a refusal found below belongs to this
        // path.
        log.Clear();
        for (int layer : {1, 2, 5}) {
            log.ExpectError("HazardLayerRepo:layer " + std::to_string(layer) +
                            ": a path outside the database folder is refused: " + c.path);
        }
        const auto area = std::dynamic_pointer_cast<HazardAreaModel>(Build(repo, 1));
        const auto depth = std::dynamic_pointer_cast<HazardAreaModel>(Build(repo, 2));
        const auto icons = std::dynamic_pointer_cast<HazardIconModel>(Build(repo, 5));
        ASSERT_TRUE(area != nullptr && depth != nullptr && icons != nullptr) << c.path;
        EXPECT_EQ(area->legend, c.built) << c.path;
        EXPECT_EQ(depth->tileLyr->tileUrl, c.built) << c.path;
        // A refused address leaves the overlay empty, and an empty one is not used; the polygons
        // of the layer are still there.
        EXPECT_EQ(depth->useTileLayer(), !c.built.empty()) << c.path;
        EXPECT_EQ(icons->ctgryAttrs.at(0)->iconNormal, c.built) << c.path;
        // The second picture of the same row was not changed, so refusing one path must not affect
        // its neighbour.
        EXPECT_EQ(icons->ctgryAttrs.at(0)->iconSelect, (mainRoot / "shelter_sel.png").string()) << c.path;
        for (int layer : {1, 2, 5}) {
            EXPECT_EQ(log.Contains("HazardLayerRepo:layer " + std::to_string(layer) +
                                   ": a path outside the database folder is refused: " + c.path),
                      c.built.empty())
                << c.path << " of layer " << layer;
        }
    }
}

// The main database has no layer_meta: it tells no date, and its coverage is measured from the index. The external
// one tells its source, date and version, names its area categories, and its stored extent is taken as it is.
TEST_F(HazardLayerRepositoryTest, LayerMetaComesFromTheTableOrForCoverageFromTheIndex) {
    MakeExternal("12", 12);
    // The last key, 'colour', is none of those checked below; a key like this must not disturb the
    // reading of the others.
    HazardTestDb::ExecOn((dbRoot / "12" / "12.db").string(), R"sql(
        CREATE TABLE layer_meta (layerId INTEGER NOT NULL, key TEXT NOT NULL, value, PRIMARY KEY (layerId, key));
        INSERT INTO layer_meta VALUES (12, 'source', 'River office survey'), (12, 'date', '2024-03-31'),
            (12, 'version', '2'), (12, 'min_lon', 139.5), (12, 'max_lon', 140.5), (12, 'min_lat', 35.25),
            (12, 'max_lat', 36.0), (12, 'category.0', '{"English": "Warning zone"}'), (12, 'colour', 'unknown');
    )sql");
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();

    const HazardLayerMeta external = repo.GetLayerMeta(HazardLayerId(12));
    EXPECT_EQ(external.source, "River office survey");
    EXPECT_EQ(external.date, "2024-03-31");
    EXPECT_EQ(external.version, "2");
    // Compared exactly, which works because floats hold these quarters and halves without
    // rounding. The polygons themselves cover far less, so a measured box could not pass.
    EXPECT_EQ(external.coverage, Rect::MinMaxRect(139.5f, 35.25f, 140.5f, 36.0f));
    ASSERT_TRUE(external.categoryTexts.contains(0));
    EXPECT_EQ(external.categoryTexts.at(0).at("English"), "Warning zone");

    const HazardLayerMeta main = repo.GetLayerMeta(HazardLayerId(1));
    EXPECT_EQ(main.date, "");
    EXPECT_EQ(main.source, "");
    ASSERT_TRUE(main.coverage.has_value());
    // The measured box spans all three polygons of the layer: the west side comes from the centre
    // one, the south side from the eastern one, and the east and north sides from the far one.
    EXPECT_NEAR(main.coverage->xMin(), kLon - 0.0002, 1e-4);
    EXPECT_NEAR(main.coverage->xMax(), kLon + 0.2, 1e-4);
    EXPECT_NEAR(main.coverage->yMin(), kLat - 0.001, 1e-4);
    EXPECT_NEAR(main.coverage->yMax(), kLat + 0.1, 1e-4);
    // A sub-layer covers what its parent covers; an icon layer has no polygons to cover anything.
    EXPECT_EQ(repo.GetLayerMeta(HazardLayerId(3)).coverage, main.coverage);
    EXPECT_FALSE(repo.GetLayerMeta(HazardLayerId(5)).coverage.has_value());
    EXPECT_EQ(repo.GetMainDbDate(), "");
}

// A layer_meta of another form tells nothing and never keeps its database from opening; the newest date of the main
// database's layers is its date.
TEST_F(HazardLayerRepositoryTest, LayerMetaOfAnotherFormTellsNothingAndTheNewestDateIsTheMainDatabases) {
    MakeExternal("12", 12);
    // The table has the right name but one column per value instead of rows of key and value, so
    // its date must not be taken up.
    HazardTestDb::ExecOn((dbRoot / "12" / "12.db").string(),
                         "CREATE TABLE layer_meta (layerId INTEGER PRIMARY KEY, source TEXT, date TEXT);"
                         "INSERT INTO layer_meta VALUES (12, 'old', '2020-01-01');");
    // This table has the expected columns but no primary key, and it is read all the same. The
    // newest date belongs to layer 2, neither the first row nor the last, so picking by position
    // would give another answer.
    HazardTestDb::ExecOn((mainRoot / "main.db").string(), R"sql(
        CREATE TABLE layer_meta (layerId INTEGER NOT NULL, key TEXT NOT NULL, value);
        INSERT INTO layer_meta VALUES (1, 'date', '2023-04-01'), (2, 'date', '2024-06-30'), (5, 'date', '2022-12-31');
    )sql");
    testsupport::LogCapture::Current().Clear();
    HazardLayerRepository repo(folder.Path().string());
    repo.Initialize();
    ASSERT_TRUE(repo.IsContainExternalLayerDB(HazardLayerId(12)));
    EXPECT_EQ(repo.GetLayerMeta(HazardLayerId(12)).date, "");
    // Its polygons still cover what they cover: without it the layer would read "no data" where it has some.
    EXPECT_TRUE(repo.GetLayerMeta(HazardLayerId(12)).coverage.has_value());
    // The unusable table is mentioned in the log, while its database stays registered.
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("layer_meta: "));
    EXPECT_EQ(repo.GetMainDbDate(), "2024-06-30");
    // No extent stored: measured from the index all the same.
    EXPECT_TRUE(repo.GetLayerMeta(HazardLayerId(1)).coverage.has_value());
}
