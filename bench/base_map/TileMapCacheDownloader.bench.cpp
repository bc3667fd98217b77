#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base_map/TileMapCacheService.h"
#include "platform/core/EngineLog.h"
#include "platform/core/FrameScheduler.h"
#include "platform/services/CurlWebRequestService.h"
#include "platform/testing/LocalTileServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using QUVO_Base::TileMapCacheDownloader;
using QUVO_Base::TileMapCacheService;

constexpr double kLat = 35.68;
constexpr double kLon = 139.77;
constexpr float kKilometres = 2;
constexpr auto kServerDelay = std::chrono::milliseconds(20);
// Frames come at the app's 30 per second.
constexpr auto kFramePeriod = std::chrono::microseconds(33333);

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The plain way: one easy handle fetching the tiles one after the other, each body written to its file.
double PlainCurlLoop(const platform::LocalTileServer& server,
                     const std::vector<TileMapCacheDownloader::TileInfo>& tiles, const fs::path& folder) {
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 3000L);
    const auto start = Clock::now();
    for (const auto& tile : tiles) {
        body.clear();
        const std::string url = server.Host() + platform::LocalTileServer::TilePath(tile.zoom, tile.x, tile.y);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        if (curl_easy_perform(easy) != CURLE_OK) {
            std::fprintf(stderr, "plain loop: %s failed\n", url.c_str());
        }
        const fs::path path =
            folder / std::to_string(tile.zoom) / std::to_string(tile.x) / (std::to_string(tile.y) + ".png");
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    const double spent = Seconds(Clock::now() - start);
    curl_easy_cleanup(easy);
    return spent;
}

struct DownloadRun {
    double seconds = 0;
    int frames = 0;
    double maxFrameMs = 0;
};

// Ours: the service's download driven by a frame loop at 30 frames per second, with the cache size measured after
// every tile as the download panel does. A frame's own work is timed apart from the wait for the next frame.
DownloadRun CacheDownload(const std::string& urlTemplate, const fs::path& dataFolder) {
    platform::FrameScheduler scheduler;
    auto web = std::make_shared<platform::CurlWebRequestService>();
    TileMapCacheService service(dataFolder.string(), web);
    service.Initialize();
    service.CreateTargetTileMapInfo(urlTemplate, "{zoom}", "{x}", "{y}");
    bool ended = false;
    std::int64_t size = 0;
    auto& downloader = *service.cacheDownloader();
    downloader.OnProgress.Subscribe([&](float) { size = service.cacheFileSize(); });
    downloader.OnCompleted.Subscribe([&](bool) { ended = true; });
    downloader.OnError.Subscribe([&](const std::exception_ptr&) { ended = true; });
    DownloadRun run;
    const auto start = Clock::now();
    double time = 0;
    // As the download panel does when it opens, before the download.
    size = service.cacheFileSize();
    service.StartDownloadTileMaps(kLat, kLon, kKilometres);
    auto nextFrame = start;
    while (!ended) {
        nextFrame += kFramePeriod;
        std::this_thread::sleep_until(nextFrame);
        const auto frameStart = Clock::now();
        time += 1.0 / 30;
        scheduler.BeginFrame(time, ++run.frames);
        web->Update();
        scheduler.RunDue();
        run.maxFrameMs = std::max(run.maxFrameMs, Seconds(Clock::now() - frameStart) * 1000);
    }
    run.seconds = Seconds(Clock::now() - start);
    benchmark::DoNotOptimize(size);
    return run;
}

// Files of another zoom already in the cache, which the download panel's size check walks after every tile.
void FillCache(const fs::path& cacheFolder, int files) {
    for (int i = 0; i < files; ++i) {
        const fs::path path = cacheFolder / "14" / std::to_string(i / 100) / (std::to_string(i % 100) + ".png");
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << 'x';
    }
}

// The 2 km download (83 tiles) from a server that answers after 20 ms, beside the plain loop over the same tiles in
// the same iteration: ratio = ours / plain, and allowed_s what the download may take. The argument is the number of
// files the cache holds already (12000 is about the 200 MiB limit).
void BM_CacheDownloadBesidePlainCurlLoop(benchmark::State& state) {
    platform::EngineLog::SetConsoleEnabled(false);
    platform::LocalTileServer server;
    const auto tiles = TileMapCacheDownloader::TileList(kLat, kLon, kKilometres);
    for (const auto& tile : tiles) {
        server.ServeTiles(tile.zoom, tile.x, tile.y, tile.x, tile.y);
    }
    server.http().SetResponseDelay(kServerDelay);
    const fs::path root = fs::temp_directory_path() / ("tile-cache-bench-" + std::to_string(::getpid()));
    const fs::path cache = root / "ours" / TileMapCacheService::cacheFloderName;
    fs::remove_all(root);
    FillCache(cache, static_cast<int>(state.range(0)));
    double ours = 0, plain = 0, maxFrameMs = 0, frames = 0;
    for (auto _ : state) {
        fs::remove_all(root / "plain");
        for (const int zoom : TileMapCacheDownloader::zooms) {
            fs::remove_all(cache / std::to_string(zoom));
        }
        plain += PlainCurlLoop(server, tiles, root / "plain");
        const DownloadRun run = CacheDownload(server.UrlTemplate(), root / "ours");
        ours += run.seconds;
        frames += run.frames;
        maxFrameMs = std::max(maxFrameMs, run.maxFrameMs);
        state.SetIterationTime(run.seconds);
    }
    fs::remove_all(root);
    const double n = static_cast<double>(state.iterations());
    state.counters["tiles"] = static_cast<double>(tiles.size());
    state.counters["ours_s"] = ours / n;
    state.counters["plain_curl_s"] = plain / n;
    state.counters["ratio"] = ours / plain;
    // 1.2 times the plain loop plus one frame per tile.
    state.counters["allowed_s"] = (1.2 * plain / n) + static_cast<double>(tiles.size()) * Seconds(kFramePeriod);
    state.counters["frames"] = frames / n;
    state.counters["max_frame_work_ms"] = maxFrameMs;
}
BENCHMARK(BM_CacheDownloadBesidePlainCurlLoop)
    ->Arg(0)
    ->Arg(12000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
