/*
 * Runs one layer query without the app's interface and turns the resulting model into JSON. Run
 * links the given database folder into a temporary data folder, starts collecting the engine log,
 * asks the repository for the model and runs frames until the task completes. It then sorts the
 * log into timings and messages, converts the model with ToJson and puts the user's folder back
 * into its paths. The temporary folder and the log sink are released by destructors, also when an
 * exception leaves Run.
 */
#include "tools/hazardmap-data/ModelQuery.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "hazard_data/HazardFloodDepthAreaModel.h"
#include "hazard_data/HazardIconModel.h"
#include "hazard_data/HazardLayerRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"
#include "shell/LogService.h"

namespace QUVO_Base::DataTool {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The repository opens D/db; this makes a private D whose "db" is the given folder.
class DataFolder {
  public:
    explicit DataFolder(const std::string& dbRoot) {
        if (!fs::is_directory(dbRoot)) {
            throw platform::IOException("no database folder: " + dbRoot);
        }
        std::string pattern = (fs::temp_directory_path() / "hazardmap-data-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern and creates the folder, so path_ can be taken
        // from pattern only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw platform::IOException("cannot create a temporary folder");
        }
        path_ = pattern;
        // The link target is made absolute because a relative one would be looked up from the
        // temporary folder, not from the current one.
        fs::create_directory_symlink(fs::absolute(dbRoot), path_ / "db");
    }
    ~DataFolder() {
        std::error_code ignored;
        // remove deletes the link and leaves the databases it points to. The link goes first,
        // since the folder can only be removed once it is empty; the error codes keep the
        // destructor from throwing.
        fs::remove(path_ / "db", ignored);
        fs::remove(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object may still need it.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    std::string Path() const { return path_.string(); }

  private:
    fs::path path_;
};

// Collects the engine log of the build.
class LogLines {
  public:
    LogLines() {
        // The sink keeps a pointer to this object, which is why LogLines cannot be copied and
        // removes the sink before its members go.
        sink_ = platform::EngineLog::AddSink([this](platform::LogLevel level, const std::string& text) {
            // The build logs from its worker thread, so lines_ is touched only under the lock.
            const std::lock_guard lock(mutex_);
            lines_.push_back({level, text});
        });
    }
    ~LogLines() { platform::EngineLog::RemoveSink(sink_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Hands the lines over instead of copying them. Run calls it once, after the task has
    // completed and the repository is disposed.
    std::vector<std::pair<platform::LogLevel, std::string>> Take() {
        const std::lock_guard lock(mutex_);
        return std::move(lines_);
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<platform::LogLevel, std::string>> lines_;
    int sink_ = 0;
};

// Without a default case, compilers can warn when a new enumerator is not handled here; a value
// outside the enumeration falls through to "Unknown".
const char* TypeName(HazardLayerType type) {
    switch (type) {
        case HazardLayerType::None:
            return "None";
        case HazardLayerType::Icon:
            return "Icon";
        case HazardLayerType::Area:
            return "Area";
        case HazardLayerType::FloodDepthArea:
            return "FloodDepthArea";
    }
    return "Unknown";
}

// A summary adds up sizes over the polygons: one with 4 vertices and 6 indices and one with 3 and
// 3 give count 2, vertices 7, indeces 9. Otherwise each polygon is written out in the model's
// order.
ordered_json PolygonsJson(const HazardAreaModel& area, bool summary) {
    if (summary) {
        size_t vertices = 0, indices = 0;
        for (const auto& poly : area.polys) {
            vertices += poly->vertices.size();
            indices += poly->indeces.size();
        }
        return {{"count", area.polys.size()}, {"vertices", vertices}, {"indeces", indices}};
    }
    ordered_json polys = ordered_json::array();
    for (const auto& poly : area.polys) {
        ordered_json vertices = ordered_json::array();
        for (const auto& v : poly->vertices) {
            vertices.push_back({v.x, v.y, v.z});
        }
        polys.push_back({{"id", poly->id.value()},
                         {"categoryId", poly->categoryId.value()},
                         {"vertices", std::move(vertices)},
                         {"indeces", poly->indeces}});
    }
    return polys;
}

void AddArea(ordered_json& json, const HazardAreaModel& area, bool summary) {
    json["polys"] = PolygonsJson(area, summary);
    json["categoryClrs"] = area.categoryClrs;
    json["legend"] = area.legend;
    // A missing tile layer is written as null, so the key is present either way.
    json["tileLyr"] = area.tileLyr == nullptr ? ordered_json(nullptr)
                                              : ordered_json{{"tileUrl", area.tileLyr->tileUrl},
                                                             {"zoom", area.tileLyr->zoom},
                                                             {"alpha", area.tileLyr->alpha}};
    json["useTileLayer"] = area.useTileLayer();
    // A flood depth model is also an area model, so its extra table is added here, after the
    // shared fields.
    if (const auto* flood = dynamic_cast<const HazardFloodDepthAreaModel*>(&area)) {
        ordered_json depths = ordered_json::object();
        for (const auto& [category, depth] : flood->ctgryFdMdls) {
            // JSON object keys are strings, hence the to_string on the category number.
            depths[std::to_string(category)] = {{"depth", depth->depth}, {"infos", depth->infos()}};
        }
        json["ctgryFdMdls"] = std::move(depths);
    }
}

// A summary shortens only the points; the category attributes are written in full either way.
void AddIcons(ordered_json& json, const HazardIconModel& icons, bool summary) {
    if (summary) {
        json["pnts"] = {{"count", icons.pnts.size()}};
    } else {
        ordered_json points = ordered_json::object();
        for (const auto& [id, point] : icons.pnts) {
            points[std::to_string(id)] = {{"id", point->id.value()},
                                          {"lonLat", {point->lonLat.x, point->lonLat.y}},
                                          {"title", point->title},
                                          {"infos", point->infos()},
                                          {"categoryId", point->categoryId.value()}};
        }
        json["pnts"] = std::move(points);
    }
    ordered_json attributes = ordered_json::object();
    for (const auto& [category, attribute] : icons.ctgryAttrs) {
        attributes[std::to_string(category)] = {{"iconNormal", attribute->iconNormal},
                                                {"iconSelect", attribute->iconSelect},
                                                {"customData", attribute->customData}};
    }
    json["ctgryAttrs"] = std::move(attributes);
}

// "poly 総時間:\t0.01\nSQLITE:\t0.005\n..." becomes {"poly 総時間": "0.01", "SQLITE": "0.005", ...}.
ordered_json TimingJson(const std::string& line) {
    ordered_json timing = ordered_json::object();
    size_t start = 0;
    while (start < line.size()) {
        // The last line may lack a newline: find then gives npos and min turns it into the end of
        // the text. In "a:\t1\nb:\t2" the entries end at 4 and 9, and start moves from 0 to 5 to
        // 10, which ends the loop.
        const size_t end = std::min(line.find('\n', start), line.size());
        const std::string entry = line.substr(start, end - start);
        const size_t tab = entry.find(":\t");
        // A line without the separator is dropped. Values stay text, and a repeated label keeps
        // its last value.
        if (tab != std::string::npos) {
            timing[entry.substr(0, tab)] = entry.substr(tab + 2);
        }
        start = end + 1;
    }
    return timing;
}

// Paths in the model start with the private data folder; printed, they name the folder the user gave.
void ReplacePrefix(ordered_json& json, const std::string& from, const std::string& to) {
    // Only a match at the very start is replaced: with from "/tmp/x/db" and to "/data/db",
    // "/tmp/x/db/3/a.png" becomes "/data/db/3/a.png". Arrays and objects are walked recursively;
    // object keys are left alone.
    if (json.is_string()) {
        if (json.get_ref<const std::string&>().starts_with(from)) {
            json = to + json.get<std::string>().substr(from.size());
        }
    } else if (json.is_structured()) {
        for (auto& item : json) {
            ReplacePrefix(item, from, to);
        }
    }
}

// Returns only when the task has completed, with no time limit. Frames count from 1 and carry the
// seconds since the start, taken from a steady clock so that a change of the system time cannot
// move them backwards. A task that is already complete runs no frame.
std::shared_ptr<HazardLayerModel> RunFrames(platform::Task<std::shared_ptr<HazardLayerModel>>& task,
                                            platform::FrameScheduler& scheduler) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t frame = 1; !task.IsCompleted(); ++frame) {
        // The build runs on a worker; the frame loop idles between frames as the app's does.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        scheduler.BeginFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), frame);
        scheduler.RunDue();
    }
    return task.Result();
}

}  // namespace

ordered_json ModelQuery::Run(const Request& request) {
    // Declared first and so destroyed last: the link stays in place until the repository is gone.
    const DataFolder folder(request.dbRoot);
    // Must exist before the repository, or lines logged while it opens would be missed.
    LogLines log;
    // This is a static member, so it stays on after Run returns.
    PelmoLib::LogService::isDebugMode = true;
    PelmoLib::Localize::LocalizeService::ChangeLanguage(request.language);
    platform::FrameScheduler scheduler;
    HazardLayerRepository repository(folder.Path());
    repository.Initialize();
    auto task = repository.GetHazardLayerModel(HazardLayerId(request.layerId), request.area, request.zoom, request.type,
                                               nullptr);
    const auto model = RunFrames(task, scheduler);
    repository.Dispose();

    ordered_json timings = ordered_json::array();
    ordered_json messages = ordered_json::array();
    std::string failure;
    for (const auto& [level, text] : log.Take()) {
        // Lines holding this label become timing objects; the rest are kept as plain messages.
        if (text.find("総時間:\t") != std::string::npos) {
            timings.push_back(TimingJson(text));
        } else {
            messages.push_back(text);
        }
        // If several errors match, the last one becomes the exception's text.
        if (level == platform::LogLevel::Error && text.starts_with("GetHazardLayerModel:")) {
            failure = text;
        }
    }
    if (model == nullptr) {
        throw platform::InvalidOperationException(
            failure.empty() ? "no model for layer " + std::to_string(request.layerId) : failure);
    }
    ordered_json json = ToJson(*model, request.summary);
    // Done before the timings and messages are added, so those keep their text as it was logged.
    ReplacePrefix(json, folder.Path() + "/db", fs::absolute(request.dbRoot).lexically_normal().string());
    json["timings"] = std::move(timings);
    json["log"] = std::move(messages);
    return json;
}

// The fields follow the model's actual class, while layerType is printed as stored. A model that
// is neither area nor icon gives just these two keys.
ordered_json ModelQuery::ToJson(const HazardLayerModel& model, bool summary) {
    ordered_json json = {{"layerId", model.layerId.value()}, {"layerType", TypeName(model.layerType)}};
    if (const auto* area = dynamic_cast<const HazardAreaModel*>(&model)) {
        AddArea(json, *area, summary);
    } else if (const auto* icons = dynamic_cast<const HazardIconModel*>(&model)) {
        AddIcons(json, *icons, summary);
    }
    return json;
}

}  // namespace QUVO_Base::DataTool
