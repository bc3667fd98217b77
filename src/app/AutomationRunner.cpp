/*
 * Plays an automation script against the running engine, driven by one AfterFrame call per frame.
 * Each step is expanded into small queued operations, which can carry an action, a number of
 * frames to wait and a condition to poll. Input steps queue pointer and key events, while others
 * act on the device, the presenters or the engine directly. Nothing here blocks: waiting means
 * returning and looking again after the next frame. A problem in a step is thrown by Fail and
 * caught in AfterFrame, which keeps the message and drops the rest of the script.
 */
#include "app/AutomationRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

#include "app/AppScene.h"
#include "app/ObjectPath.h"
#include "app/SceneDumpWriter.h"
#include "app/ScreenRectLocator.h"
#include "ar_view/ARWindow.h"
#include "base_map/TileMapCacheDownloadPresenter.h"
#include "hazard_data/SelectFloodLayerPresenter.h"
#include "localisation/LocalizeService.h"
#include "platform/core/CompositeFormat.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/SceneObject.h"
#include "platform/tilemap/TileMap.h"

namespace QUVO_Base {

using platform::Vector2;

AutomationRunner::AutomationRunner(platform::Engine& engine, platform::IRenderSurface& surface, AutomationScript script,
                                   DesktopDevice* device)
    : engine_(engine), surface_(surface), device_(device), steps_(script.steps.begin(), script.steps.end()) {}

// Waits are counted in calls, so this has to be called once per frame. It first pays off the frame
// wait, then asks the pending condition, and only then runs operations until one of them asks for
// a frame or quits. Steps are expanded one at a time when the queue is empty, so a step sees the
// scene as the steps before it left it.
void AutomationRunner::AfterFrame() {
    if (Failed() || quit_) {
        return;
    }
    // A wait of 3 makes two calls return here (3 to 2, 2 to 1) and lets the third go on; a wait of
    // 1 goes on at the next call.
    if (wait_ > 0 && --wait_ > 0) {
        return;
    }
    try {
        // An unmet condition leaves wait_ at 0, so it is asked again at each call until it holds
        // or throws.
        if (until_ && !until_()) {
            return;
        }
        until_ = nullptr;
        while (wait_ == 0 && !quit_) {
            if (ops_.empty()) {
                if (steps_.empty()) {
                    return;
                }
                const auto step = std::move(steps_.front());
                steps_.pop_front();
                current_ =
                    "script step " + std::to_string(step.number) + " (" + AutomationScript::KindName(step.kind) + ")";
                Expand(step);
                continue;
            }
            Op op = std::move(ops_.front());
            ops_.pop_front();
            if (op.act) op.act();
            wait_ = op.waitFrames;
            // A condition is only asked in a later call, so an operation that has one must also
            // wait at least one frame. With a wait of 0 the loop would go straight on and the next
            // operation would replace until_ unasked.
            until_ = std::move(op.until);
        }
    } catch (const platform::Exception& error) {
        // A Fail from an expansion, an action or a condition lands here. The message is kept and
        // the rest of the script is dropped, so no later step acts on a scene in an unexpected
        // state. Exceptions not derived from platform::Exception pass through to the caller.
        error_ = error.what();
        steps_.clear();
        ops_.clear();
        wait_ = 0;
        until_ = nullptr;
    }
}

// Always throws. Callers rely on it: they go on to use a pointer they have just tested, or leave
// out the break after it, so it must not be changed into a function that returns.
void AutomationRunner::Fail(const std::string& why) const {
    throw platform::InvalidOperationException(current_ + ": " + why);
}

// Turns a step into queued operations. The lambdas copy what they need from the step, because it
// is a local of AfterFrame and may be gone when they run. Checks made here happen as the step
// begins, those inside a lambda when the operation runs.
void AutomationRunner::Expand(const AutomationScript::Step& step) {
    using Kind = AutomationScript::Kind;
    auto& input = engine_.input();
    switch (step.kind) {
        case Kind::Frames:
            ops_.push_back({nullptr, step.frames});
            break;
        case Kind::Wait:
            // Rounds up to whole frames, so a wait is not cut short. The small subtraction absorbs
            // rounding errors: a product of 30.000000000000004 gives 30 frames and not 31, while
            // 30.2 still gives 31. Zero seconds give no wait at all.
            ops_.push_back({nullptr, static_cast<int>(std::ceil(step.seconds * kFramesPerSecond - 1e-9))});
            break;
        case Kind::Click: {
            // The place is worked out once, as the step begins, so press and release share one
            // point even if the object moves in between.
            const Vector2 point = ClickPoint(step.path);
            ExpandPress(point, point, 0);
            break;
        }
        case Kind::Tap:
            ExpandPress(ToScreen(step.from), ToScreen(step.from), 0);
            break;
        case Kind::Drag:
            // At least one move frame, so that even a drag of zero seconds takes the pointer to
            // its end before the release.
            ExpandPress(ToScreen(step.from), ToScreen(step.to),
                        std::max(1, static_cast<int>(std::lround(step.seconds * kFramesPerSecond))));
            break;
        case Kind::Wheel: {
            const Vector2 at = ToScreen(step.from);
            const float steps = step.wheelSteps;
            ops_.push_back({[&input, at, steps] {
                                // The pointer is moved first, so the scroll goes to what lies
                                // under that point.
                                input.QueuePointerMove(at);
                                input.QueueScroll(Vector2(0.0f, steps));
                            },
                            1});
            break;
        }
        case Kind::Key: {
            const auto key = step.key;
            // Down and up are a frame apart, so one frame sees the key held.
            ops_.push_back({[&input, key] { input.QueueKey(key, true); }, 1});
            ops_.push_back({[&input, key] { input.QueueKey(key, false); }, 1});
            break;
        }
        case Kind::Screenshot: {
            const std::string file = step.path;
            ops_.push_back({[this, file] {
                if (!platform::ImageCodec::WritePng(file, surface_.ReadLastFrame())) {
                    Fail("cannot write the screenshot \"" + file + "\"");
                }
            }});
            break;
        }
        case Kind::Dump: {
            const std::string file = step.path;
            ops_.push_back({[this, file] {
                if (!SceneDumpWriter::Write(file, engine_, device_))
                    Fail("cannot write the scene dump \"" + file + "\"");
            }});
            break;
        }
        case Kind::Quit:
            ops_.push_back({[this] { quit_ = true; }});
            break;
        case Kind::Language: {
            // The result is dereferenced directly, so the path must already be a name that
            // ParseSystemLanguage accepts.
            const auto language = *platform::ParseSystemLanguage(step.path);
            ops_.push_back({[language] { PelmoLib::Localize::LocalizeService::ChangeLanguage(language); }});
            break;
        }
        case Kind::WaitFor:
            // One frame first, so the map has laid out the tiles of what the previous step did.
            ops_.push_back(
                {nullptr, 1,
                 step.path == AutomationScript::kWaitForTiles ? UntilTilesLoaded(step.seconds) : UntilCamera(step)});
            break;
        case Kind::Pause: {
            const bool pause = step.pause;
            ops_.push_back({[this, pause] { engine_.SetPaused(pause); }});
            break;
        }
        case Kind::Pose:
        case Kind::Location:
        case Kind::Gps:
            ExpandDevice(step);
            break;
        case Kind::CacheDownload:
            ExpandCacheDownload(step.kilometers, step.seconds);
            break;
        case Kind::Camera:
            ExpandCamera(step);
            break;
        case Kind::FloodLayer:
            ExpandFloodLayer(step.layerId, step.seconds);
            break;
    }
}

namespace {

// The camera picture of the camera view that shows.
ARCameraController* ShownCamera(const platform::Scene& scene) {
    // Null when there is no camera view or its controller is not set; only the first view found is
    // looked at.
    const auto views = scene.FindObjectsOfType<ARWindow>();
    return views.empty() ? nullptr : views.front()->arCameraCtrl.Get();
}

}  // namespace

// The new source, or the refusal, takes effect through the feed's own start-up.
void AutomationRunner::ExpandCamera(const AutomationScript::Step& step) {
    DesktopDevice& device = Device();
    ARCameraController* shown = ShownCamera(engine_.scene());
    if (shown == nullptr) Fail("no camera view shows");
    const platform::Ref<ARCameraController> camera(shown);
    const std::string value = step.path;
    ops_.push_back({[this, &device, camera, value] {
        if (!camera) Fail("no camera view shows");
        const bool denied = value == AutomationScript::kCameraDenied;
        // Permission and source are both set before StartCamera, which then meets the new state. A
        // refusal selects the current source again, so the choice of source itself does not
        // change.
        device.desktopPermissions().SetGranted(platform::DevicePermission::Camera, !denied);
        // A withdrawn permission cuts the open camera off, as the system does.
        device.camera().Select(denied ? device.camera().source() : DesktopCamera::Source::Parse(value));
        camera->StartCamera();
    }});
}

// A pose step lasts its easing; the location and status steps act at once.
void AutomationRunner::ExpandDevice(const AutomationScript::Step& step) {
    DesktopDevice& device = Device();
    switch (step.kind) {
        case AutomationScript::Kind::Pose: {
            const auto pose = step.pose;
            const double seconds = step.seconds;
            const auto disturbance = step.magDisturbance;
            // A pose without a disturbance leaves the current one as it is. The operation waits
            // out the easing in frames, rounded to the nearest, so a pose of zero seconds is
            // followed by the next operation at once.
            ops_.push_back({[&device, pose, seconds, disturbance] {
                                device.device().SetTarget(pose, seconds);
                                if (disturbance) device.device().SetMagDisturbance(*disturbance);
                            },
                            static_cast<int>(std::lround(seconds * kFramesPerSecond))});
            break;
        }
        case AutomationScript::Kind::Location: {
            if (!device.HasSimulatedReceiver()) Fail("the receiver of this run is a real one");
            const Vector2 at = step.from;
            ops_.push_back({[&device, at] { device.location().MoveTo(at.x, at.y); }});
            break;
        }
        default: {
            if (!device.HasSimulatedReceiver()) Fail("the receiver of this run is a real one");
            const std::string state = step.path;
            ops_.push_back({[&device, state] { device.location().Force(state); }});
            break;
        }
    }
}

DesktopDevice& AutomationRunner::Device() const {
    if (device_ == nullptr) {
        Fail("this run has no device");
    }
    return *device_;
}

// The download panel's presenter, once the hazard map screen has set it up; then the panel is shown, the size
// chosen and start pressed, and the step ends with the download, failing unless it completed.
void AutomationRunner::ExpandCacheDownload(int kilometers, double seconds) {
    using Outcome = TileMapCacheDownloadPresenter::Outcome;
    // The limit runs from the start of the step and covers both getting ready and the download
    // itself. The clock is a steady one, so a change of the system time does not matter.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto presenter = std::make_shared<TileMapCacheDownloadPresenter*>(nullptr);
    // Returns normally while there is time left, so callers must still report that they are not
    // done. The format drops an empty decimal: 90 is written as 90 and 2.5 as 2.5.
    const auto overdue = [this, deadline, seconds](const char* what) {
        if (std::chrono::steady_clock::now() > deadline) {
            Fail(std::string(what) + " after " + platform::CompositeFormat("{0:0.#}", {seconds}) + " s");
        }
    };
    ops_.push_back({nullptr, 1, [this, presenter, overdue] {
                        platform::SceneObject* object = engine_.scene().Find(AppScene::kHazardMapPresenterName);
                        auto* found = object ? object->GetComponent<TileMapCacheDownloadPresenter>() : nullptr;
                        if (found == nullptr || !found->isInitialized() || !found->tileMapCacheDownloadView()) {
                            overdue("the offline map download is not ready");
                            return false;
                        }
                        *presenter = found;
                        return true;
                    }});
    ops_.push_back({[this, presenter, kilometers] {
                        TileMapCacheDownloadView& view = *(*presenter)->tileMapCacheDownloadView();
                        view.SetVisibility(true);
                        const auto& sizes = view.cacheAreaList;
                        const auto at = std::find(sizes.begin(), sizes.end(), kilometers);
                        if (at == sizes.end()) {
                            Fail("the panel offers no " + std::to_string(kilometers) + " km");
                        }
                        // The drop-down's options exist only once the panel has shown on the screen.
                        const int index = static_cast<int>(at - sizes.begin());
                        // The drop-down is changed silently and the view is told directly below,
                        // so the size is chosen once, and also when there is no drop-down.
                        if (platform::Dropdown* drop = view.dropCacheArea.Get()) {
                            drop->SetValueWithoutNotify(index);
                        }
                        view.OnCacheAreaValueChanged(index);
                        view.OnCacheStartBtnClicked();
                    },
                    1,
                    [this, presenter, overdue] {
                        switch ((*presenter)->outcome()) {
                            case Outcome::Completed:
                                return true;
                            case Outcome::Canceled:
                                Fail("the offline map download was cancelled");
                            case Outcome::Failed:
                                Fail("the offline map download failed");
                            default:
                                overdue("the offline map download has not ended");
                                return false;
                        }
                    }});
}

// The flood layer screen is shown and the layer's button pressed; the step ends when the screen has made that layer
// the shown one, and fails when the download ends without it (the screen then alerts).
void AutomationRunner::ExpandFloodLayer(int layerId, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    struct Watch {
        SelectFloodLayerView* view = nullptr;
        std::vector<int> shown;
        platform::Disposable subscription;
    };
    auto watch = std::make_shared<Watch>();
    ops_.push_back({[this, watch, layerId] {
                        platform::SceneObject* object = engine_.scene().Find(AppScene::kHazardMapPresenterName);
                        auto* presenter = object ? object->GetComponent<SelectFloodLayerPresenter>() : nullptr;
                        watch->view = presenter ? presenter->selectFloodLayerView() : nullptr;
                        if (watch->view == nullptr || presenter->downloader() == nullptr) {
                            Fail("the flood layer screen is not ready");
                        }
                        // Subscribed before the press, so a layer shown at once, during Raise(),
                        // is recorded too.
                        watch->subscription = watch->view->OnChangHazardLayer.SubscribeScoped(
                            [watch](HazardLayerId id) { watch->shown.push_back(id.value()); });
                        watch->view->SetVisibility(true);
                        const auto buttons = watch->view->hazardLayerBtns().find(layerId);
                        if (buttons == watch->view->hazardLayerBtns().end() || buttons->second.empty()) {
                            Fail("the flood layer screen offers no layer " + std::to_string(layerId));
                        }
                        buttons->second.front()->onClick.Raise();
                    },
                    1,
                    [this, watch, layerId, deadline, seconds] {
                        // Asked before the progress panel, since a closed panel means failure only
                        // while no layer has been shown.
                        if (!watch->shown.empty()) {
                            if (watch->shown.back() != layerId) {
                                Fail("the flood layer screen showed layer " + std::to_string(watch->shown.back()));
                            }
                            watch->subscription.Dispose();
                            return true;
                        }
                        if (!watch->view->progressPanel->activeSelf()) {
                            Fail("the flood layer download failed");
                        }
                        if (std::chrono::steady_clock::now() > deadline) {
                            Fail("the flood layer download has not ended after " +
                                 platform::CompositeFormat("{0:0.#}", {seconds}) + " s");
                        }
                        return false;
                    }});
}

// Downloads take real time while scripted frames run as fast as they can, so the limit is in real seconds.
std::function<bool()> AutomationRunner::UntilTilesLoaded(double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A missing or hidden map fails at once instead of using up the time. Any status other than
    // Loading counts as finished, and so does a map without tiles; the limit matters only while a
    // tile is still loading.
    return [this, deadline, seconds] {
        platform::TileMap* map = platform::TileMap::instance();
        if (map == nullptr || !map->sceneObject().activeInHierarchy()) {
            Fail("no map shows");
        }
        auto& tiles = map->tileManager();
        // Held for the whole walk, so code that takes the same lock cannot change the list
        // meanwhile; a thrown failure releases it as well.
        std::lock_guard guard(tiles.lock());
        for (const auto& tile : tiles.tiles()) {
            if (tile->status == platform::TileStatus::Loading) {
                if (std::chrono::steady_clock::now() > deadline) {
                    Fail("the map's tiles are still loading after " + platform::CompositeFormat("{0:0.#}", {seconds}) +
                         " s");
                }
                return false;
            }
        }
        return true;
    };
}

// Like downloads, a video's frames come in real time.
std::function<bool()> AutomationRunner::UntilCamera(const AutomationScript::Step& step) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(step.seconds);
    const bool started = step.path == AutomationScript::kWaitForCameraStarted;
    const std::string what = started ? "the camera has not started" : "the camera has sent no new frame";
    const double seconds = step.seconds;
    // The picture's version when the wait began, for a new frame.
    auto firstVersion = std::make_shared<std::optional<std::uint64_t>>();
    // The view is looked up at each poll. For a new frame the first version seen becomes the mark:
    // if that is 7, the wait goes on until it differs, say 8. Without a stream there is nothing to
    // compare, so the wait runs on towards the limit. The mark is in shared storage because copies
    // of the function must agree on it.
    return [this, deadline, started, what, seconds, firstVersion] {
        const ARCameraController* camera = ShownCamera(engine_.scene());
        if (camera == nullptr) Fail("no camera view shows");
        bool done = false;
        if (started) {
            done = camera->IsCameraStarted();
        } else if (const auto& stream = camera->webCamTexture) {
            const std::uint64_t version = stream->Texture()->version();
            if (!*firstVersion) *firstVersion = version;
            done = version != **firstVersion;
        }
        if (!done && std::chrono::steady_clock::now() > deadline) {
            Fail(what + " after " + platform::CompositeFormat("{0:0.#}", {seconds}) + " s");
        }
        return done;
    };
}

// Press at from, move to `to` over moveFrames frames, release: each change shows in a frame of its own.
void AutomationRunner::ExpandPress(Vector2 from, Vector2 to, int moveFrames) {
    auto& input = engine_.input();
    ops_.push_back({[&input, from] {
                        input.QueuePointerMove(from);
                        input.QueueButton(0, true, from);
                    },
                    1});
    for (int i = 1; i <= moveFrames; ++i) {
        // Counting from 1 skips the start, where the press already was, and ends at t = 1. From x
        // = 100 to 200 in four frames the pointer stands at 125, 150, 175 and 200.
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        const Vector2 at(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        ops_.push_back({[&input, at] { input.QueuePointerMove(at); }, 1});
    }
    ops_.push_back({[&input, to] { input.QueueButton(0, false, to); }, 1});
}

// Scripts count from the top left like screenshots; the engine from the bottom left.
Vector2 AutomationRunner::ToScreen(Vector2 topLeftPixels) const {
    // On a screen 720 pixels high, y = 100 from the top becomes 620 from the bottom.
    return Vector2(topLeftPixels.x, static_cast<float>(engine_.screen().height()) - topLeftPixels.y);
}

// The centre of the object's rectangle on the screen, which must lie on the screen.
Vector2 AutomationRunner::ClickPoint(const std::string& path) const {
    const platform::SceneObject* object = ObjectPath::Find(engine_.scene(), path);
    if (object == nullptr) {
        Fail("no active object \"" + path + "\"");
    }
    const auto rect = ScreenRectLocator::Find(*object);
    if (!rect) {
        Fail("\"" + path + "\" has no place on the screen to click");
    }
    const Vector2 centre = rect->center();
    const auto& screen = engine_.screen();
    // Zero belongs to the screen but the full width and height do not: at a width of 1280, x =
    // 1280 is outside. The rectangle is taken as engine coordinates already, so the centre does
    // not go through ToScreen().
    if (centre.x < 0 || centre.y < 0 || centre.x >= screen.width() || centre.y >= screen.height()) {
        Fail("\"" + path + "\" is outside the screen");
    }
    return centre;
}

}  // namespace QUVO_Base
