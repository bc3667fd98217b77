/*
 * Keeps the main hazard database and one external database per downloaded layer, and answers
 * questions about layers from whichever holds them. An external database takes precedence over the
 * main one for its layer id. Models are built on the thread pool: a request is registered under
 * its layer id, built by a HazardLayerModelBuilder, then localised and delivered through the main
 * thread's queue. A new request for a layer cancels the one before it. Initialize has to run
 * before the main database can answer, and the tables of databases and requests have no lock, so
 * they belong to one thread.
 */
#include "hazard_data/HazardLayerRepository.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardIconModel.h"
#include "hazard_data/HazardLayerModelBuilder.h"
#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/PathUtility.h"
#include "platform/core/ThreadPool.h"
#include "shell/LogService.h"

namespace QUVO_Base {

namespace {

namespace fs = std::filesystem;

// A folder name as a layer id: decimal with an optional sign, nothing else.
std::optional<int> ParseLayerId(std::string_view name) {
    // from_chars accepts a minus sign but not a plus sign, so the plus is taken off first.
    if (name.starts_with('+')) {
        name.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // Parsing stops at the first character that does not fit, hence the check that the end was
    // reached: "12a" is refused, and so is a number too large for an int.
    if (error != std::errc() || end != name.data() + name.size() || name.empty()) {
        return std::nullopt;
    }
    return value;
}

// With an error code, a missing or unreadable path gives false instead of an exception.
bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Neither a model nor an error is a valid result: the build was abandoned, or the layer's kind has
// no model.
struct BuildResult {
    std::shared_ptr<HazardLayerModel> model;
    std::optional<std::string> error;
};

// Turns exceptions into a value, because the outcome has to travel from the worker to the main
// thread. The cancellation is caught first so that it is not reported as an error.
BuildResult RunBuild(const HazardLayerModelBuilder& builder, const HazardLayerModelBuilder::Request& request) {
    try {
        return {builder.Build(request), std::nullopt};
    } catch (const platform::OperationCanceledException&) {
        return {};  // abandoned: nobody waits for it, so there is nothing to report
    } catch (const std::exception& e) {
        return {nullptr, std::string(e.what())};
    }
}

}  // namespace

HazardLayerRepository::HazardLayerRepository(std::string_view persistentDataPath)
    : persistentPath(platform::JoinPath(persistentDataPath, "db")) {}

std::string HazardLayerRepository::mainDbFolderPath() const { return platform::JoinPath(persistentPath, "main"); }

void HazardLayerRepository::Initialize() {
    // A second call does nothing while the main database is open. If opening it throws, mainDbInfo
    // stays null and a later call tries again.
    if (mainDbInfo != nullptr) {
        return;
    }
    const std::string file = platform::JoinPath(mainDbFolderPath(), mainDbFileName());
    mainDbInfo = std::make_unique<DbInfo>(std::make_shared<HazardDataConnection>(file), mainDbFolderPath(), file);
    RegisterExternalFolders();
}

void HazardLayerRepository::RegisterExternalFolders() {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be listed gives an empty loop, which leaves the main database alone in
    // use.
    for (const auto& entry : fs::directory_iterator(persistentPath, error)) {
        if (entry.is_directory(error)) {
            names.push_back(entry.path().filename().string());
        }
    }
    // A stable order, so that the registered ids do not depend on the file system's listing.
    std::sort(names.begin(), names.end());
    // The main database's folder lies beside the external ones and must not be registered as a
    // layer. Folders whose name is no number, or that lack a database named after them, are passed
    // over too.
    const std::string mainName = fs::path(mainDbFileName()).stem().string();
    for (const auto& name : names) {
        const std::string folder = platform::JoinPath(persistentPath, name);
        const auto id = ParseLayerId(name);
        if (name == mainName || !IsFile(platform::JoinPath(folder, name + ".db")) || !id) {
            continue;
        }
        try {
            AddExternalLayerDB(HazardLayerId(*id), folder);
        } catch (const std::exception&) {
            // A database that cannot be opened is left out.
        }
    }
}

// Gives the folder, not the file. AddExternalLayerDB expects the file to bear the folder's name,
// so layer 12 lives in "12/12.db" under the persistent path.
std::string HazardLayerRepository::GetExternalLayerDbPath(HazardLayerId layerId) const {
    return platform::JoinPath(persistentPath, layerId.ToString());
}

bool HazardLayerRepository::IsContainExternalLayerDB(HazardLayerId layerId) const {
    return externLayerDbInfos.contains(layerId.value());
}

void HazardLayerRepository::RemoveExternalLayerDB(HazardLayerId layerId) {
    const auto entry = externLayerDbInfos.find(layerId.value());
    if (entry == externLayerDbInfos.end()) {
        return;
    }
    // Frees the DbInfo, so pointers from GetDbInfo and references from Connection for this layer
    // end here. From now on the layer's questions go to the main database.
    entry->second->Dispose();
    externLayerDbInfos.erase(entry);
}

void HazardLayerRepository::AddExternalLayerDB(HazardLayerId layerId, const std::string& dbPath) {
    const std::string file = platform::JoinPath(dbPath, fs::path(dbPath).filename().string() + ".db");
    // Checked before the old entry is removed, so a missing file leaves the database already
    // registered in use.
    if (!IsFile(file)) {
        return;
    }
    // The old database is let go before the new one is opened. If opening then throws, the layer
    // has no external entry and falls back to the main database.
    RemoveExternalLayerDB(layerId);
    auto conn = std::make_shared<HazardDataConnection>(file);
    externLayerDbInfos.insert_or_assign(layerId.value(), std::make_unique<DbInfo>(std::move(conn), dbPath, file));
    externalDbLayerIds.push_back(layerId);
}

// The task ends with a model, with null when the build failed or the kind has no model, or as
// cancelled when a newer request or a cancel call came first. The cause of a failure is only
// logged.
platform::Task<std::shared_ptr<HazardLayerModel>> HazardLayerRepository::GetHazardLayerModel(
    HazardLayerId layerId, platform::Rect areaSize, float mapZoom, HazardLayerType layerType,
    std::shared_ptr<HazardLayerModel> prevMdl) {
    TaskCancel(layerId);
    auto mainThread = platform::FrameScheduler::Current().Queue();
    ModelSource source;

    // Without a database the builder gets a null connection. Build then throws on the worker, so
    // this case is logged and ends with null like any other failure.
    const DbInfo* db = GetDbInfo(layerId);
    HazardLayerModelBuilder builder(db != nullptr ? db->BuildConnection() : nullptr,
                                    db != nullptr ? db->rootPath : "", badPolygonRows);
    HazardLayerModelBuilder::Request request{layerId, areaSize, mapZoom, layerType, {}};
    // Copied here, on the main thread, so that the worker never reads a model the main thread may change.
    if (const auto* area = dynamic_cast<const HazardAreaModel*>(prevMdl.get())) {
        request.reusablePolys = area->polys;
    }
    // Asked on the worker while polygons are decoded. Cancelling completes the source, which is
    // how TaskCancel reaches a build already running.
    request.abandoned = [source] { return source.IsCompleted(); };
    platform::ThreadPool::Shared().Enqueue(
        [builder = std::move(builder), request = std::move(request), source, mainThread]() mutable {
            auto result = std::make_shared<BuildResult>(RunBuild(builder, request));
            // The previous model's polygons that were not taken over go with it, not with this task.
            std::vector<std::shared_ptr<HazardPolygonModel>>().swap(request.reusablePolys);
            // Localising the paths and completing the task both happen in this posted step, so the
            // model is changed and handed over on the main thread.
            mainThread->Post([result, source]() mutable {
                if (result->error) {
                    PelmoLib::LogService::LogError("GetHazardLayerModel:" + *result->error);
                }
                // The request may have been cancelled after the build finished but before this
                // step ran; the model is then dropped. An error is logged above in either case.
                if (!source.IsCompleted()) {
                    LocalizePaths(result->model.get());
                    source.TrySetResult(result->model);
                }
            });
        });
    tskCompSrcDict.insert_or_assign(layerId.ToString(), source);
    return source.GetTask();
}

void HazardLayerRepository::TaskCancel(HazardLayerId layerId) {
    const auto entry = tskCompSrcDict.find(layerId.ToString());
    if (entry == tskCompSrcDict.end()) {
        return;
    }
    // Removed before the awaiter resumes, so that a request made from inside it is not dropped with this one.
    ModelSource source = entry->second;
    tskCompSrcDict.erase(entry);
    source.TrySetCanceled();
}

void HazardLayerRepository::TaskCancelAll() {
    // Moved out before cancelling, so an awaiter that makes a new request writes to the member and
    // not to the table being walked. The clear is needed because a moved-from container need not
    // be empty.
    auto pending = std::move(tskCompSrcDict);
    tskCompSrcDict.clear();
    for (auto& [key, source] : pending) {
        ModelSource(source).TrySetCanceled();
    }
}

std::optional<std::string> HazardLayerRepository::GetPointCustomData(HazardLayerId layerId,
                                                                     HazardCategoryId categoryId) const {
    try {
        // A sub-layer's categories are its parent's.
        const HazardDataConnection& conn = Connection(layerId);
        const int parentId = HazardLayerModelBuilder::ParentLayer(conn, layerId.value());
        return conn.GetPointLayerAttribute(parentId, categoryId.value()).custom_data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Despite its type, iconId names a point: its value goes to GetPoint, and layerId alone chooses
// the database. Null stands for any failure.
std::shared_ptr<PointInfoModel> HazardLayerRepository::GetIconInfo(HazardLayerId layerId, HazardLayerId iconId) const {
    try {
        return HazardLayerModelBuilder::ToPointInfoModel(Connection(layerId).GetPoint(iconId.value()));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Unlike the two look-ups above, this one lets exceptions through, a missing database included.
HazardCategoryId HazardLayerRepository::GetSubCategoryIdByPolygonId(HazardLayerId layerId, HazardLayerId subLayerId,
                                                                    HazardLayerItemId polyId) const {
    return HazardCategoryId(Connection(layerId).GetSubCategory(subLayerId.value(), polyId.value()));
}

// Pending requests are not cancelled here; that is the work of TaskCancelAll. With mainDbInfo
// reset, Initialize can open everything again.
void HazardLayerRepository::Dispose() {
    if (mainDbInfo != nullptr) {
        mainDbInfo->Dispose();
        mainDbInfo.reset();
    }
    for (auto& [id, info] : externLayerDbInfos) {
        info->Dispose();
    }
    externLayerDbInfos.clear();
}

// Fills the cache in metas although it is const, so it must not be called from two threads at
// once. The caller gets a copy.
HazardLayerMeta HazardLayerRepository::GetLayerMeta(HazardLayerId layerId) const {
    const DbInfo* db = GetDbInfo(layerId);
    if (db == nullptr || db->conn == nullptr) {
        return {};
    }
    auto entry = db->metas.find(layerId.value());
    if (entry == db->metas.end()) {
        // A layer without an entry of its own (a sub-layer, or any layer of a database without the table) takes its
        // parent's, looked up once: the readout asks on every refresh.
        const auto parent = db->metas.find(HazardLayerModelBuilder::ParentLayer(*db->conn, layerId.value()));
        // Copied before the emplace, which may rehash the table and make the parent's iterator
        // invalid. An empty result is stored as well, so the parent query is not repeated.
        HazardLayerMeta meta = parent != db->metas.end() ? parent->second : HazardLayerMeta{};
        entry = db->metas.emplace(layerId.value(), std::move(meta)).first;
    }
    return entry->second;
}

// Dates are ISO texts (YYYY-MM-DD), so the newest is the greatest.
std::string HazardLayerRepository::GetMainDbDate() const {
    // An empty date sorts before every other, so layers without one do not count, and the result
    // is empty when no layer has a date. External databases are not looked at.
    std::string newest;
    if (mainDbInfo != nullptr) {
        for (const auto& [layerId, meta] : mainDbInfo->metas) {
            newest = std::max(newest, meta.date);
        }
    }
    return newest;
}

std::shared_ptr<const HazardDataConnection> HazardLayerRepository::DbInfo::BuildConnection() const {
    if (conn == nullptr) {
        return nullptr;
    }
    // A build normally gets its connection from builds; if that fails, it shares the one used for
    // direct look-ups rather than failing.
    try {
        return builds->Take();
    } catch (const std::exception&) {
        return conn;
    }
}

// Null only when the layer has no external database and the main one is not open.
const HazardLayerRepository::DbInfo* HazardLayerRepository::GetDbInfo(HazardLayerId layerId) const {
    const auto entry = externLayerDbInfos.find(layerId.value());
    return entry != externLayerDbInfos.end() ? entry->second.get() : mainDbInfo.get();
}

const HazardDataConnection& HazardLayerRepository::Connection(HazardLayerId layerId) const {
    const DbInfo* db = GetDbInfo(layerId);
    if (db == nullptr || db->conn == nullptr) {
        throw platform::NullReferenceException();
    }
    return *db->conn;
}

// Changes the model in place, so it must run once, before delivery. A null model matches neither
// cast and is left alone. The tile layer's path is not resolved here.
void HazardLayerRepository::LocalizePaths(HazardLayerModel* model) {
    if (auto* area = dynamic_cast<HazardAreaModel*>(model)) {
        area->legend = GetLanguageFilePath(area->legend);
    } else if (auto* icons = dynamic_cast<HazardIconModel*>(model)) {
        for (auto& [category, attr] : icons->ctgryAttrs) {
            attr->iconNormal = GetLanguageFilePath(attr->iconNormal);
            attr->iconSelect = GetLanguageFilePath(attr->iconSelect);
        }
    }
}

std::string HazardLayerRepository::GetLanguageFilePath(const std::string& rootJoinedPath) {
    // An empty path means there is no file or that the builder refused it, and it has to stay
    // empty rather than be looked up.
    if (rootJoinedPath.empty()) {
        return "";
    }
    return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetFilePath(rootJoinedPath, languageReplaceName);
}

}  // namespace QUVO_Base
