/*
 * Runs the hazard layer presenter against a database file, a scene and both containers, with only
 * the coordinate delivery replaced by a recorder. SetUp writes a few layers around one centre; a
 * test then changes layers or moves the area and drives frames until the returned task ends.
 * Outcomes are read in two places: the presenter's events, gathered in the fixture's lists and
 * counters, and the layers the containers hold. Since the events accumulate over a test, the
 * expected lists show the whole sequence so far.
 */
#include "layer_presentation/HazardLayerPresenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "hazard_data/HazardTestDb.h"
#include "localisation/LocalizeService.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

using namespace platform;
using namespace QUVO_Base;
namespace fs = std::filesystem;

namespace {

constexpr double kLon = 139.84734, kLat = 35.74321;
// The area around the centre, and areas whose centres lie beside every polygon.
const Rect kArea(static_cast<float>(kLon) - 0.01f, static_cast<float>(kLat) - 0.01f, 0.02f, 0.02f);
// Category detection looks at the centre of the rectangle. Here that is kLat - 0.005 + 0.01 = kLat
// + 0.005, within the northern box, which reaches from +0.004 to +0.006.
const Rect kAreaNorth(static_cast<float>(kLon) - 0.01f, static_cast<float>(kLat) - 0.005f, 0.02f, 0.02f);
// The centre is at kLat - 0.005, south of the central box, which ends at -0.001, and of the flood
// box, which ends at -0.002.
const Rect kAreaSouth(static_cast<float>(kLon) - 0.01f, static_cast<float>(kLat) - 0.015f, 0.02f, 0.02f);

// Records its observers and delivers only when told to.
class TestSubject : public ICoordinateConversionSubject {
  public:
    void AddObserver(ICoordinateConversionObserver& obs) override {
        observers.push_back(&obs);
        // An observer's own request comes back to the subject, as in real use, but here it is only
        // counted and no coordinates are delivered.
        obs.OnRefreshRequest.Subscribe([this] { RefreshCoordinateRequest(); });
    }
    void RemoveObserver(ICoordinateConversionObserver&) override {}
    void RefreshCoordinateRequest() override { ++requests; }

    std::vector<ICoordinateConversionObserver*> observers;
    int requests = 0;
};

// Sets up the database, repository, presenter, containers and view for each test and collects what
// the presenter reports. The layers overlap on purpose: two area layers share the centre, and two
// icon layers compete for the nearest titled point.
class HazardLayerPresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The language is fixed first because the legend names contain {lang}:
        // "legend1_{lang}.png" has to resolve to the "legend1_English.png" created below.
        PelmoLib::Localize::LocalizeService::ChangeLanguage(SystemLanguage::English);
        const fs::path main = folder.Path() / "db" / "main";
        fs::create_directories(main);
        for (const char* file : {"legend1_English.png", "legend2_English.png", "icon.png"}) {
            std::ofstream(main / file) << "x";
        }
        hazardtest::HazardTestDb db((main / "main.db").string());
        // Area layer 1: category 0 at the centre, category 1 to the north of it, a sub-layer 3 naming the centre's.
        centreBox = db.AddBox(1, 0, kLon - 0.001, kLat - 0.001, kLon + 0.001, kLat + 0.001);
        db.AddBox(1, 1, kLon - 0.001, kLat + 0.004, kLon + 0.001, kLat + 0.006);
        db.SetType(1, 1);
        db.AddPolyAttr(1, "ff0000/00ff00", "legend1_{lang}.png");
        db.AddSubLayer(1, 3);
        // Only the central box gets a sub-category, 7 under sub-layer 3. The northern box stays
        // without one, which gives the failing lookup its case.
        db.AddPolySub(centreBox, 3, 7);
        // Flood-depth layer 2 around the centre.
        db.AddBox(2, 4, kLon - 0.002, kLat - 0.002, kLon + 0.002, kLat + 0.002);
        db.SetType(2, 2);
        db.AddPolyAttr(2, "0000ff/0000ff/0000ff/0000ff/0000ff", "legend2_{lang}.png");
        // Ties a depth of 2.5 to category 4 of layer 2, the value read back once that layer
        // becomes the main one.
        db.AddFdInfo(2, 4, 2.5, R"({"English": "1 m to 3 m"})");
        // Icon layer 5: an untitled point at the centre, a titled one near it and one farther.
        db.AddPoint(5, 0, kLon, kLat, "", "");
        // Although the untitled point lies exactly on the centre, this one at +0.003 is the
        // nearest that can be selected.
        near5 = db.AddPoint(5, 0, kLon + 0.003, kLat, "Near hall", "");
        far5 = db.AddPoint(5, 0, kLon + 0.006, kLat, "Far school", "");
        db.SetType(5, 0);
        db.AddPointAttr(5, 0, "icon.png", "icon.png", "hall_page");
        // Its sub-layer 51 re-uses only the farther school.
        db.AddSubLayer(5, 51);
        db.AddPointSub(far5, 51, 0);
        // Icon layer 6: a titled point nearer the centre than any of layer 5.
        near6 = db.AddPoint(6, 0, kLon + 0.0005, kLat, "Nearest", "");
        db.SetType(6, 0);
        db.AddPointAttr(6, 0, "icon.png", "icon.png", "");
        // The file is written and closed before the repository opens it.
        db.Close();

        repo = std::make_shared<HazardLayerRepository>(folder.Path().string());
        repo->Initialize();
        presenter = &engine.scene().CreateObject("presenter").AddComponent<HazardLayerPresenter>();
        presenter->hzLyrRepo = repo;
        presenter->Initialize();
        areas = &engine.scene().CreateObject("areas").AddComponent<HazardAreaContainer>();
        icons = &engine.scene().CreateObject("icons").AddComponent<HazardIconContainer>();
        view = std::make_shared<HazardLayerContainerPresenter>(areas, icons);
        presenter->AddHazardLayerContainer(view, subject);

        // Subscribing comes last, so nothing raised during the setup enters the counts and each
        // test starts from zero.
        presenter->OnHazardLayerUpdated.Subscribe([this] { ++updated; });
        presenter->OnHazardLayerTypeChanged.Subscribe([this](HazardLayerType type) { types.push_back(type); });
        presenter->OnAreaCategoryChanged.Subscribe([this](HazardCategoryId id) { categories.push_back(id.value()); });
        presenter->OnAreaSubCategoryChanged.Subscribe(
            [this](HazardCategoryId id) { subCategories.push_back(id.value()); });
        presenter->OnIconSelected.Subscribe(
            [this](std::shared_ptr<HazardLayerPresenter::SelectIconInfo> info) { tapped.push_back(info); });
    }

    // Drives frames until the operation ends; the deadline only guards against a hang.
    void Await(Task<>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            // The operations advance only when the engine runs frames, so waiting without this
            // call would last until the deadline.
            engine.RunFrame(1.0 / 30.0);
            std::this_thread::yield();
        }
        // A failed assertion leaves this function at once, so the result is never taken from a
        // task that is still running.
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }
    void Change(std::optional<std::vector<HazardLayerId>> ids, Rect area = kArea) {
        // The last argument, left empty here, is the sub-layer used for detecting a sub-category.
        Task<> task = presenter->ChangeLayers(std::move(ids), area, 16.0f, std::nullopt);
        Await(task);
    }
    static std::vector<HazardLayerId> Ids(std::initializer_list<int> values) {
        std::vector<HazardLayerId> ids;
        for (int value : values) ids.emplace_back(value);
        return ids;
    }
    static std::vector<int> Values(const std::vector<HazardLayerId>& ids) {
        std::vector<int> values;
        for (const auto& id : ids) values.push_back(id.value());
        return values;
    }
    // The id of the selected point, or -1 when nothing is selected, so that tests can compare in
    // one expression.
    int SelectedItem() const { return presenter->selectedIcon() ? presenter->selectedIcon()->mdl->id.value() : -1; }

    // Members are destroyed in reverse order, so the repository and the scene are gone before the
    // folder that holds their database.
    hazardtest::TempFolder folder;
    Engine engine;
    std::shared_ptr<HazardLayerRepository> repo;
    HazardLayerPresenter* presenter = nullptr;
    HazardAreaContainer* areas = nullptr;
    HazardIconContainer* icons = nullptr;
    std::shared_ptr<HazardLayerContainerPresenter> view;
    TestSubject subject;
    int centreBox = 0, near5 = 0, far5 = 0, near6 = 0;
    int updated = 0;
    std::vector<HazardLayerType> types;
    std::vector<int> categories, subCategories;
    std::vector<std::shared_ptr<HazardLayerPresenter::SelectIconInfo>> tapped;
};

}  // namespace

TEST_F(HazardLayerPresenterTest, ChangeLayersShowsTheLayersSelectsTheNearestTitledIconAndDetectsTheCategory) {
    Change(Ids({1, 5}));
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(types, std::vector<HazardLayerType>{HazardLayerType::Area});
    EXPECT_EQ(Values(areas->GetLayerIds()), std::vector<int>{1});
    EXPECT_EQ(Values(icons->GetLayerIds()), std::vector<int>{5});
    EXPECT_EQ(fs::path(presenter->legendFileName()).filename(), "legend1_English.png");
    // The untitled point at the centre is passed over; of the titled ones, +0.003 beats +0.006.
    EXPECT_EQ(SelectedItem(), near5);
    EXPECT_EQ(presenter->selectedIcon()->customData, std::optional<std::string>("hall_page"));
    EXPECT_EQ(categories, std::vector<int>{0});
    // A change leaves the drawings hidden. They appear only when the view is told to show them.
    EXPECT_FALSE(view->Visibility());
    ASSERT_TRUE(view->refreshRequestLayerIds().has_value());
    // The latest refresh request names the icon layer alone, not area layer 1.
    EXPECT_EQ(Values(*view->refreshRequestLayerIds()), std::vector<int>{5});
    EXPECT_EQ(subject.observers, std::vector<ICoordinateConversionObserver*>{view.get()});
}

TEST_F(HazardLayerPresenterTest, ChangeLayersWithNoIdsClearsEverythingAndSelectsNothing) {
    Change(Ids({1, 5}));
    // An empty list is a change like any other: it removes all layers and still raises the update
    // event, hence the count of 2.
    Change(Ids({}));
    EXPECT_EQ(updated, 2);
    EXPECT_EQ(presenter->selectedIcon(), nullptr);
    EXPECT_TRUE(areas->GetLayerIds().empty());
    EXPECT_TRUE(icons->GetLayerIds().empty());
    EXPECT_EQ(presenter->legendFileName(), "");
}

TEST_F(HazardLayerPresenterTest, TheFirstIconLayerWithATitledPointWinsEvenWhenALaterOneIsNearer) {
    // Layer 6 has a point at +0.0005 and layer 5 one at +0.003, yet the order of the ids decides
    // between layers. Distance is compared only within the first layer that has a titled point.
    Change(Ids({5, 6}));
    EXPECT_EQ(SelectedItem(), near5);
    EXPECT_TRUE(presenter->selectedIcon()->layerId.EqualId(5));
}

TEST_F(HazardLayerPresenterTest, AddingAShownLayerChangesNothingAndLeavesTheDrawingsHidden) {
    Change(Ids({1}));
    // Made visible first, so the check below proves that AddLayer itself hides the drawings even
    // when there is nothing to add.
    view->SetVisibility(true);
    Task<> again = presenter->AddLayer(HazardLayerId(1), kArea, 16.0f, std::nullopt);
    Await(again);
    EXPECT_EQ(updated, 1);
    EXPECT_FALSE(view->Visibility());

    Task<> missing = presenter->AddLayer(HazardLayerId(99), kArea, 16.0f, std::nullopt);
    Await(missing);
    // An id the database does not know reports the type None but no update.
    EXPECT_EQ(types.back(), HazardLayerType::None);
    EXPECT_EQ(updated, 1);
}

TEST_F(HazardLayerPresenterTest, OnlyTheFirstAreaLayerIsTheMainOneUntilItIsRemoved) {
    Change(Ids({1, 2}));
    // Both layers are area layers, but only the first sets the type, the legend and the flood
    // depth, so the type is reported once.
    EXPECT_EQ(types, std::vector<HazardLayerType>{HazardLayerType::Area});
    EXPECT_EQ(fs::path(presenter->legendFileName()).filename(), "legend1_English.png");
    EXPECT_EQ(presenter->currentFloodDepthModel(), nullptr);

    // Layer 2 moves up to be the main one and its type and legend follow at once. The category is
    // only reset to -1, because detection needs an area and waits for the next UpdateArea.
    presenter->RemoveLayer(HazardLayerId(1));
    EXPECT_EQ(types.back(), HazardLayerType::FloodDepthArea);
    EXPECT_EQ(fs::path(presenter->legendFileName()).filename(), "legend2_English.png");
    EXPECT_EQ(presenter->areaCategoryId().value(), -1);
    Task<> update = presenter->UpdateArea(kArea, 16.0f);
    Await(update);
    EXPECT_EQ(presenter->areaCategoryId().value(), 4);
    ASSERT_NE(presenter->currentFloodDepthModel(), nullptr);
    EXPECT_FLOAT_EQ(presenter->currentFloodDepthModel()->depth, 2.5f);

    // This layer was never shown, so removing it counts for nothing. The four updates are the
    // change, the removal of 1, UpdateArea and the removal of 2.
    presenter->RemoveLayer(HazardLayerId(7));
    presenter->RemoveLayer(HazardLayerId(2));
    EXPECT_EQ(types.back(), HazardLayerType::None);
    EXPECT_EQ(updated, 4);
}

TEST_F(HazardLayerPresenterTest, ACentreOutsideEveryPolygonReportsTheInvalidCategoryOnce) {
    Change(Ids({1}));
    Task<> south = presenter->UpdateArea(kAreaSouth, 16.0f);
    Await(south);
    EXPECT_EQ(presenter->areaCategoryId().value(), -1);
    // The rectangle is shifted slightly east so that it differs from the last one, while its
    // centre stays outside every polygon. The category remains -1, and an unchanged category is
    // not reported again.
    Task<> again = presenter->UpdateArea(Rect(kAreaSouth.x + 0.001f, kAreaSouth.y, 0.02f, 0.02f), 16.0f);
    Await(again);
    EXPECT_EQ(categories, (std::vector<int>{0, -1}));
}

TEST_F(HazardLayerPresenterTest, TheSubCategoryComesFromTheDetectionSubLayer) {
    // Layer 3 is given for detection only. The centre lies in the central box, which carries
    // sub-category 7 there.
    Task<> change = presenter->ChangeLayers(Ids({1}), kArea, 16.0f, HazardLayerId(3));
    Await(change);
    EXPECT_EQ(categories, std::vector<int>{0});
    EXPECT_EQ(subCategories, std::vector<int>{7});
    // The northern polygon has no sub-category: the lookup fails quietly and keeps the last one.
    Task<> update = presenter->UpdateArea(kAreaNorth, 16.0f);
    Await(update);
    EXPECT_EQ(categories, (std::vector<int>{0, 1}));
    EXPECT_EQ(subCategories, std::vector<int>{7});
}

TEST_F(HazardLayerPresenterTest, UpdateAreaWithTheZeroRectangleDoesNothing) {
    Change(Ids({1}));
    view->SetVisibility(true);
    Task<> update = presenter->UpdateArea(Rect(0, 0, 0, 0), 16.0f);
    // The task is complete without a single frame, and the drawings stay visible because the call
    // returns before hiding them.
    EXPECT_TRUE(update.IsCompleted());
    EXPECT_TRUE(view->Visibility());
    EXPECT_EQ(updated, 1);
}

TEST_F(HazardLayerPresenterTest, OfTwoQuickAreaUpdatesTheFirstIsCancelledAndTheSecondCompletes) {
    Change(Ids({1, 5}));
    Task<> first = presenter->UpdateArea(kArea, 16.0f);
    // Started before any frame runs, so the first update is still pending and is cancelled by this
    // one. It ends as completed and raises no event: the count is one for the change and one for
    // this update.
    Task<> second = presenter->UpdateArea(kAreaNorth, 16.0f);
    Await(second);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("UpdateArea:TaskCancel!"));
    EXPECT_EQ(updated, 2);
    EXPECT_EQ(categories, (std::vector<int>{0, 1}));
}

TEST_F(HazardLayerPresenterTest, ATappedIconBecomesTheSelectionAndRemovingItsLayerClearsIt) {
    Change(Ids({5, 6}));
    // Before the tap the selection is near5, chosen by the change itself. The tap replaces it and
    // is reported through OnIconSelected.
    icons->InvokeLayerItemSeleted(HazardLayerId(6), HazardLayerItemId(near6));
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_TRUE(tapped[0]->layerId.EqualId(6));
    EXPECT_EQ(SelectedItem(), near6);
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("LayerIconSelected:6 - " + std::to_string(near6)));

    // Layer 6 has no such item. The selection is cleared, but nothing is reported as tapped.
    icons->InvokeLayerItemSeleted(HazardLayerId(6), HazardLayerItemId(4242));
    EXPECT_EQ(tapped.size(), 1u);
    EXPECT_EQ(presenter->selectedIcon(), nullptr);

    // The point is selected again because the step before cleared the selection; otherwise the
    // check after the removal would hold without testing it.
    icons->InvokeLayerItemSeleted(HazardLayerId(6), HazardLayerItemId(near6));
    presenter->RemoveLayer(HazardLayerId(6));
    EXPECT_EQ(presenter->selectedIcon(), nullptr);
    EXPECT_EQ(Values(icons->GetLayerIds()), std::vector<int>{5});
}

TEST_F(HazardLayerPresenterTest, RemoveAllLayerHidesAndClearsWithoutAnUpdate) {
    Change(Ids({1, 5}));
    view->SetVisibility(true);
    // Unlike a change to an empty list, this raises no update event and finishes without a task to
    // wait for. The count therefore stays at the 1 of the first change.
    presenter->RemoveAllLayer();
    EXPECT_FALSE(view->Visibility());
    EXPECT_EQ(types.back(), HazardLayerType::None);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(presenter->selectedIcon(), nullptr);
    EXPECT_TRUE(areas->GetLayerIds().empty());
}

TEST(HazardLayerContainerPresenterTest, NeedsBothContainersAndShowingAsksForEveryLayer) {
    Engine engine;
    auto& areas = engine.scene().CreateObject("areas").AddComponent<HazardAreaContainer>();
    auto& icons = engine.scene().CreateObject("icons").AddComponent<HazardIconContainer>();
    EXPECT_THROW(HazardLayerContainerPresenter(nullptr, &icons), NullReferenceException);
    try {
        HazardLayerContainerPresenter(&areas, nullptr);
    } catch (const NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "HazardLayerContainer is null");
    }
    HazardLayerContainerPresenter view(&areas, &icons);
    int requests = 0;
    view.OnRefreshRequest.Subscribe([&] { ++requests; });
    view.RefreshRequest(std::vector<HazardLayerId>{HazardLayerId(5)});
    view.SetVisibility(true);
    view.SetVisibility(true);
    // One request comes from the explicit call and one from the first showing. Showing a view that
    // is already visible asks for nothing.
    EXPECT_EQ(requests, 2);
    // Showing replaces the earlier list of one layer by no list at all, which stands for every
    // layer.
    EXPECT_FALSE(view.refreshRequestLayerIds().has_value());
    view.SetVisibility(false);
    EXPECT_FALSE(areas.transform().Find("areaGrp")->sceneObject().activeSelf());
    EXPECT_FALSE(icons.transform().Find("iconGrp")->sceneObject().activeSelf());
}

TEST_F(HazardLayerPresenterTest, ALayerRemovedDuringAnAreaUpdateLeavesTheOthersInTheirPlaces) {
    Change(Ids({1, 2}));
    Task<> update = presenter->UpdateArea(kAreaNorth, 16.0f);
    // Removing layer 1 moves layer 2 from the second place to the first while the update is under
    // way. A result stored by its old position would land in the wrong place or bring layer 1
    // back.
    presenter->RemoveLayer(HazardLayerId(1));
    Await(update);
    ASSERT_EQ(presenter->areaMdls().size(), 1u);
    ASSERT_NE(presenter->areaMdls()[0], nullptr);
    EXPECT_TRUE(presenter->areaMdls()[0]->layerId.EqualId(2));
    EXPECT_EQ(Values(areas->GetLayerIds()), std::vector<int>{2});
    // The change, the removal and the update each count once.
    EXPECT_EQ(updated, 3);
}

namespace {

// Makes every polygon build of the database fail while it lives.
class PolygonTableGone {
  public:
    explicit PolygonTableGone(std::string db) : db_(std::move(db)) {
        hazardtest::HazardTestDb::ExecOn(db_, "ALTER TABLE poly RENAME TO poly_gone");
    }
    // Renaming the table back on destruction means a test regains a working database by closing a
    // scope.
    ~PolygonTableGone() { hazardtest::HazardTestDb::ExecOn(db_, "ALTER TABLE poly_gone RENAME TO poly"); }

  private:
    std::string db_;
};

}  // namespace

TEST_F(HazardLayerPresenterTest, AFailedRebuildKeepsTheLayerWithItsLastModelAndIsRetried) {
    const std::string db = (folder.Path() / "db" / "main" / "main.db").string();
    testsupport::LogCapture::Current().ExpectError("GetHazardLayerModel:no such table: poly");
    Change(Ids({1}));
    // Kept to compare by identity: the same model afterwards means the rebuild failed and the old
    // one was retained, a different one that it was built anew.
    const auto first = presenter->areaMdls().at(0);
    {
        // The table is missing only within this block, so the update has to be awaited before it
        // ends. The retry below finds the table again.
        const PolygonTableGone gone(db);
        Task<> failed = presenter->UpdateArea(kAreaNorth, 16.0f);
        Await(failed);
    }
    // Still chosen and drawn with its last model, which the category under the new centre is found in.
    ASSERT_EQ(presenter->areaMdls().size(), 1u);
    EXPECT_EQ(presenter->areaMdls()[0], first);
    EXPECT_EQ(Values(areas->GetLayerIds()), std::vector<int>{1});
    // The update event is raised even though the rebuild failed.
    EXPECT_EQ(updated, 2);
    // The old model was built for kArea, which reaches up to +0.01 and so includes the northern
    // box. That is why category 1 can still be found in it.
    EXPECT_EQ(categories, (std::vector<int>{0, 1}));

    Task<> retried = presenter->UpdateArea(kArea, 16.0f);
    Await(retried);
    ASSERT_EQ(presenter->areaMdls().size(), 1u);
    // The next update builds the layer again, without anyone having to add it anew.
    EXPECT_NE(presenter->areaMdls()[0], first);
    EXPECT_EQ(categories, (std::vector<int>{0, 1, 0}));
}

TEST_F(HazardLayerPresenterTest, ChangingLayersAfterAFailedRebuildClearsWhatItReplaces) {
    const std::string db = (folder.Path() / "db" / "main" / "main.db").string();
    testsupport::LogCapture::Current().ExpectError("GetHazardLayerModel:no such table: poly");
    Change(Ids({1, 5}));
    {
        const PolygonTableGone gone(db);
        // The update fails for area layer 1 while icon layer 5 is shown beside it.
        Task<> failed = presenter->UpdateArea(kAreaNorth, 16.0f);
        Await(failed);
    }
    // None of the new ids were shown before, so both containers must end with the new layers
    // alone. A layer the presenter lost track of after the failure would remain here.
    Change(Ids({2, 6}));
    EXPECT_EQ(Values(areas->GetLayerIds()), std::vector<int>{2});
    EXPECT_EQ(Values(icons->GetLayerIds()), std::vector<int>{6});
    ASSERT_EQ(presenter->areaMdls().size(), 1u);
    EXPECT_TRUE(presenter->areaMdls()[0]->layerId.EqualId(2));

    // An area layer given to a change of icon layers is drawn without being held; the next change clears it too.
    Task<> iconChange = presenter->ChangeIconLayers(Ids({1, 5}), kArea, 16.0f);
    Await(iconChange);
    // Layer 1 joins the drawings behind layer 2, which the icon change leaves in place.
    EXPECT_EQ(Values(areas->GetLayerIds()), (std::vector<int>{2, 1}));
    Change(Ids({6}));
    EXPECT_TRUE(areas->GetLayerIds().empty());
    EXPECT_EQ(Values(icons->GetLayerIds()), std::vector<int>{6});
}

TEST_F(HazardLayerPresenterTest, AnIconSubLayerKeepsItsOwnIdThroughUpdatesAndRemoval) {
    // Layer 51 borrows its points from layer 5 but takes only the farther school. This is why far5
    // is selected below although near5 is closer to the centre.
    Change(Ids({51}));
    // The model is fetched anew on each call because an area update may replace it.
    auto subLayerModel = [&] {
        EXPECT_EQ(presenter->iconMdls().size(), 1u);
        return presenter->iconMdls().empty() ? nullptr : presenter->iconMdls()[0];
    };
    ASSERT_NE(subLayerModel(), nullptr);
    EXPECT_TRUE(subLayerModel()->layerId.EqualId(51));
    EXPECT_EQ(Values(icons->GetLayerIds()), std::vector<int>{51});
    EXPECT_EQ(SelectedItem(), far5);
    EXPECT_TRUE(presenter->selectedIcon()->layerId.EqualId(51));
    // The custom data is set on the parent layer 5 and must reach the sub-layer's selection as
    // well.
    EXPECT_EQ(presenter->selectedIcon()->customData, std::optional<std::string>("hall_page"));

    Task<> update = presenter->UpdateArea(kArea, 16.0f);
    Await(update);
    ASSERT_NE(subLayerModel(), nullptr);
    EXPECT_TRUE(subLayerModel()->layerId.EqualId(51));
    // Layer 5 has three points. A count of one shows that the update rebuilt the sub-layer and did
    // not fall back to its parent.
    EXPECT_EQ(subLayerModel()->pnts.size(), 1u);

    // Removal goes by the sub-layer's own id, which works only if both the presenter and the
    // container hold it as 51 and not as 5.
    presenter->RemoveLayer(HazardLayerId(51));
    EXPECT_TRUE(presenter->iconMdls().empty());
    EXPECT_TRUE(icons->GetLayerIds().empty());
    EXPECT_EQ(presenter->selectedIcon(), nullptr);
}
