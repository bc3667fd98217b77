#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hazard_data/BadPolygonRowLog.h"
#include "hazard_data/HazardCategoryId.h"
#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/HazardDataConnectionPool.h"
#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerItemId.h"
#include "hazard_data/HazardLayerMeta.h"
#include "hazard_data/HazardLayerModel.h"
#include "hazard_data/HazardLayerType.h"
#include "hazard_data/PointInfoModel.h"
#include "platform/core/Task.h"
#include "platform/core/TaskCompletionSource.h"
#include "platform/core/math/Rect.h"

namespace QUVO_Base {

// Owns the main and the external hazard databases and builds layer models for a visible area on worker threads.
// Main thread only, except the builds themselves. A build holds its connection, so removing or disposing a database
// never closes it under a running build.
class HazardLayerRepository {
  public:
    using ModelSource = platform::TaskCompletionSource<std::shared_ptr<HazardLayerModel>>;

    static constexpr std::string_view languageReplaceName = "{lang}";

    // persistentDataPath: the application's persistent data folder; the databases live below its "db" folder.
    explicit HazardLayerRepository(std::string_view persistentDataPath);
    HazardLayerRepository(const HazardLayerRepository&) = delete;
    HazardLayerRepository& operator=(const HazardLayerRepository&) = delete;

    static std::string mainDbFileName() { return "main.db"; }
    std::string mainDbFolderPath() const;

    // Opens the main database (its failure reaches the caller) and registers every external one found that opens.
    void Initialize();
    std::string GetExternalLayerDbPath(HazardLayerId layerId) const;
    std::vector<HazardLayerId> ExternalDbLayerIds() const { return externalDbLayerIds; }
    bool IsContainExternalLayerDB(HazardLayerId layerId) const;
    void RemoveExternalLayerDB(HazardLayerId layerId);
    // Registers dbPath/<last component of dbPath>.db under the id; does nothing when that file is missing. A file
    // that does not open as SQLite throws platform::SQLiteException, after the earlier registration was removed.
    void AddExternalLayerDB(HazardLayerId layerId, const std::string& dbPath);

    // The layer's model for the area; null when the build failed; cancelled when a newer request or TaskCancel
    // abandons it. An abandoned build runs to its end and its result is dropped.
    platform::Task<std::shared_ptr<HazardLayerModel>> GetHazardLayerModel(HazardLayerId layerId,
                                                                          platform::Rect areaSize, float mapZoom,
                                                                          HazardLayerType layerType,
                                                                          std::shared_ptr<HazardLayerModel> prevMdl);
    void TaskCancel(HazardLayerId layerId);
    void TaskCancelAll();

    std::optional<std::string> GetPointCustomData(HazardLayerId layerId, HazardCategoryId categoryId) const;
    std::shared_ptr<PointInfoModel> GetIconInfo(HazardLayerId layerId, HazardLayerId iconId) const;
    HazardCategoryId GetSubCategoryIdByPolygonId(HazardLayerId layerId, HazardLayerId subLayerId,
                                                 HazardLayerItemId polyId) const;

    // What the layer's database tells about it, read when the database opened: a sub-layer's own entry, else its
    // parent's. Empty for a layer the database says nothing about. Main thread.
    HazardLayerMeta GetLayerMeta(HazardLayerId layerId) const;
    // The newest date among the main database's layers; "" when it tells none (or is not open).
    std::string GetMainDbDate() const;

    void Dispose();

  private:
    class DbInfo {
      public:
        DbInfo(std::shared_ptr<HazardDataConnection> conn, std::string rootPath, std::string dbFileName)
            : conn(std::move(conn)),
              rootPath(std::move(rootPath)),
              metas(HazardLayerMeta::Read(*this->conn)),
              builds(std::make_shared<HazardDataConnectionPool>(std::move(dbFileName))) {}
        // Lets the connections go; each closes when the last build holding it ends.
        void Dispose() {
            conn.reset();
            builds.reset();
        }
        // A connection of the build's own; the shared one when no other opens (the file went since it opened).
        std::shared_ptr<const HazardDataConnection> BuildConnection() const;

        std::shared_ptr<HazardDataConnection> conn;
        std::string rootPath;
        // Main thread: a layer asked for without an entry of its own gets one.
        mutable HazardLayerMeta::Table metas;
        std::shared_ptr<HazardDataConnectionPool> builds;
    };

    const DbInfo* GetDbInfo(HazardLayerId layerId) const;
    const HazardDataConnection& Connection(HazardLayerId layerId) const;
    void RegisterExternalFolders();
    // Main thread: replaces "{lang}" in the model's picture paths by the first language whose file exists. A path
    // the build refused stays empty.
    static void LocalizePaths(HazardLayerModel* model);
    static std::string GetLanguageFilePath(const std::string& rootJoinedPath);

    std::string persistentPath;
    std::unique_ptr<DbInfo> mainDbInfo;
    tsl::ordered_map<int, std::unique_ptr<DbInfo>> externLayerDbInfos;
    std::vector<HazardLayerId> externalDbLayerIds;
    tsl::ordered_map<std::string, ModelSource> tskCompSrcDict;
    // Shared by every build, so that an unreadable row is reported once a session.
    std::shared_ptr<BadPolygonRowLog> badPolygonRows = std::make_shared<BadPolygonRowLog>();
};

}  // namespace QUVO_Base
