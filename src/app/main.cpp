/*
 * Runs the desktop program from the command line to an exit code. Options are parsed before the
 * application object exists; Run then sets up logs, script, folder lock, services, engine, surface
 * and scene in that order and enters Qt's event loop. The engine's render callback draws, and an
 * after-frame hook decides whether the run is over. An ordinary ending goes through one closure
 * that writes the screenshot and scene dump once and settles the code, while platform exceptions
 * are turned into a code in main.
 */
#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/AppScene.h"
#include "app/AutomationRunner.h"
#include "app/DataFolderLock.h"
#include "app/DesktopBrowserFactory.h"
#include "app/DesktopServices.h"
#include "app/EngineLogFile.h"
#include "app/FrameTimeLog.h"
#include "app/SceneDumpWriter.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/qt/GlWindow.h"
#include "platform/qt/OffscreenGlTarget.h"
#include "platform/qt/QtFrameDriver.h"
#include "platform/qt/QtTextRasterizer.h"
#include "platform/qt/SceneFrameBuilder.h"

namespace {

using QUVO_Base::AppOptions;

constexpr int kTargetFrameRate = 30;
// Matches kTargetFrameRate, so 30 frames of a deterministic run make up one second.
constexpr double kFixedDeltaTime = 1.0 / 30.0;

std::unique_ptr<platform::IRenderSurface> MakeSurface(const AppOptions& options, platform::Engine& engine) {
    // A window reports its size only once the event loop runs; the scene's start-up lays out the screens before that.
    engine.screen().SetSize(options.width, options.height);
    if (options.headless) {
        platform::GlRenderer::Options renderer;
        renderer.warmUp = true;
        return std::make_unique<platform::OffscreenGlTarget>(options.width, options.height, renderer);
    }
    auto window = std::make_unique<platform::GlWindow>(engine);
    window->setTitle("Hazard map");
    window->resize(options.width, options.height);
    window->show();
    return window;
}

// A log asked for and lost fails the run: it was meant to be read afterwards.
bool LogLost(const std::optional<QUVO_Base::EngineLogFile>& logFile) {
    // Without a requested log nothing can be lost. A lost log prints its message at every call, so
    // callers must stop asking once they have acted on it.
    if (!logFile || !logFile->Failed()) {
        return false;
    }
    std::fprintf(stderr, "hazardmap: --log: cannot write the log \"%s\"\n", logFile->path().c_str());
    return true;
}

// What the run leaves behind when it ends: the screenshot and the scene dump, while the scene still exists.
int Finish(const AppOptions& options, platform::Engine& engine, platform::IRenderSurface& surface,
           const QUVO_Base::DesktopDevice& device, int code) {
    if (!options.screenshot.empty() && !platform::ImageCodec::WritePng(options.screenshot, surface.ReadLastFrame())) {
        std::fprintf(stderr, "hazardmap: cannot write the screenshot \"%s\"\n", options.screenshot.c_str());
        // A failed write turns 0 into 1 and leaves a code that already reports a failure alone.
        // The dump is still attempted after a failed screenshot.
        code = code == 0 ? 1 : code;
    }
    if (!options.dumpScene.empty() && !QUVO_Base::SceneDumpWriter::Write(options.dumpScene, engine, &device)) {
        std::fprintf(stderr, "hazardmap: cannot write the scene dump \"%s\"\n", options.dumpScene.c_str());
        code = code == 0 ? 1 : code;
    }
    return code;
}

// Later locals refer to earlier ones, and C++ destroys them in reverse: driver, runner, scene,
// surface and engine go before the folder lock and the logs. Keep that order when adding one.
int Run(const AppOptions& options, QApplication& application) {
    // First, so it sees every line of the run, and last to go.
    std::optional<QUVO_Base::EngineLogFile> logFile;
    if (!options.logFile.empty()) {
        logFile.emplace(options.logFile);
    }
    std::optional<QUVO_Base::FrameTimeLog> frameLog;
    if (!options.frameLog.empty()) {
        frameLog.emplace(options.frameLog);
    }
    std::optional<QUVO_Base::AutomationScript> script;
    // A script file takes precedence: with both options set, the download script is not generated.
    if (!options.script.empty()) {
        script = QUVO_Base::AutomationScript::Load(options.script);
    } else if (options.downloadCacheKm) {
        script = QUVO_Base::AutomationScript::Parse(options.DownloadCacheScript());
    }
    // The folders and settings are checked, and the data folder held, before a window opens or anything is written.
    const std::string dataFolder = QUVO_Base::DesktopServices::DataFolder(options);
    const QUVO_Base::DataFolderLock dataFolderLock(dataFolder);
    auto services = QUVO_Base::DesktopServices::Create(options, HAZARDMAP_STAGED_ASSETS, dataFolder);
    platform::QtTextRasterizer textRasterizer;
    platform::SceneFrameBuilder frameBuilder(textRasterizer);
    platform::Engine engine;
    engine.SetTargetFrameRate(kTargetFrameRate);
    auto surface = MakeSurface(options, engine);
    // A surface that is not a QWindow makes the cast yield null, so the factory has to accept
    // having no window. This must stay ahead of the move of services into the scene.
    services.browserControllers = QUVO_Base::DesktopBrowserFactory::Create(
        dynamic_cast<QWindow*>(surface.get()), services.packagedAssetsPath, services.openUrl);
    engine.SetRenderCallback([&] {
        surface->Draw(frameBuilder.Build(engine.scene()));
        // Asked after Draw, so that the surface can also answer for meshes that are new in this
        // frame.
        frameBuilder.ReleaseUploaded([&](std::uint64_t id, std::uint64_t version) { return surface->HoldsMesh(id, version); });
    });
    QUVO_Base::AppScene appScene(engine, std::move(services));
    appScene.Start();

    std::optional<QUVO_Base::AutomationRunner> runner;
    if (script) {
        runner.emplace(engine, *surface, std::move(*script), &appScene.device());
    }
    platform::QtFrameDriver driver(engine, options.Deterministic() ? kFixedDeltaTime : 0.0);
    int code = 0;
    bool finished = false;
    // The first result wins. The flag is set before the files are written, so a later aboutToQuit
    // or frame can neither write them again nor replace the code.
    const auto finish = [&](int result) {
        if (finished) return;
        finished = true;
        code = Finish(options, engine, *surface, appScene.device(), result);
        engine.Quit();
    };
    if (frameLog) {
        driver.SetFrameTimed([&frameLog](double milliseconds) { frameLog->Add(milliseconds); });
    }
    driver.SetAfterFrame([&] {
        if (!finished && LogLost(logFile)) {
            return finish(1);
        }
        if (runner) {
            runner->AfterFrame();
            if (runner->Failed()) {
                std::fprintf(stderr, "hazardmap: %s\n", runner->Error().c_str());
                return finish(1);
            }
            // A finished script ends the run by itself only when headless and without a frame
            // count; a window stays open for the user, and a given count is left to the check
            // below.
            if (runner->QuitRequested() || (runner->Done() && options.headless && !options.frames)) {
                return finish(0);
            }
        }
        // With a limit of 10, the first check that sees a frameCount of 10 or more ends the run.
        if (const auto limit = options.FrameLimit(); limit && engine.time().frameCount >= *limit) {
            finish(0);
        }
    });
    // Covers endings that do not start in the after-frame hook, such as closing the window: the
    // outputs are still written while the scene exists, with code 0.
    QObject::connect(&application, &QApplication::aboutToQuit, [&] { finish(code); });
    driver.Start();
    application.exec();
    // Catches a log that failed after the last per-frame check. A code other than 0 already
    // reports a failure, so the message is not repeated.
    if (code == 0 && LogLost(logFile)) {
        code = 1;
    }
    return code;
}

}  // namespace

// Returns 0 for success or help, 1 for a failed run and 2 for options that cannot be parsed. Help
// is answered before the application object is made.
int main(int argc, char** argv) {
    AppOptions options;
    try {
        options = AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const platform::Exception& error) {
        std::fprintf(stderr, "hazardmap: %s\n%s", error.what(), AppOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    // QtMultimedia's FFmpeg backend of this Qt crashes on VP8 videos; GStreamer plays them.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    }
    // The web views are widgets, so the application object is a QApplication, made after their set-up.
    QUVO_Base::DesktopBrowserFactory::BeforeApplication();
    QApplication application(argc, argv);
    QApplication::setApplicationName("hazardmap");
    try {
        return Run(options, application);
    } catch (const platform::Exception& error) {
        std::fprintf(stderr, "hazardmap: %s\n", error.what());
        return 1;
    }
}
