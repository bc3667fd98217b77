#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "base_map/CacheAreaInfo.h"
#include "base_map/TileMapCacheDownloadView.h"
#include "base_map/TileMapCacheService.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/engine/Ref.h"
#include "platform/services/IDialogService.h"
#include "shell/PresenterBase.h"
#include "shell/SceneStatusRepository.h"

namespace QUVO_Base {

// Connects the download panel to the tile cache service: starts a download around the current viewpoint, shows
// its progress and the cache size, stops it once the cache reaches the size limit and cancels it when the panel
// is hidden. Failures end in an alert.
class TileMapCacheDownloadPresenter : public PelmoLib::Presenters::PresenterBase {
  public:
    static constexpr std::int64_t kMaxDownloadFileSize = 209715200;

    // How the last download started from here ended.
    enum class Outcome { None, Running, Completed, Canceled, Failed };

    std::int64_t maxDonwloadFileSize = kMaxDownloadFileSize;

    // The tile cache service, the scene status that gives the viewpoint, and the alerts.
    void Inject(TileMapCacheService& service, SceneStatusRepository& status,
                std::shared_ptr<platform::IDialogService> dialogs);

    TileMapCacheService& tileMapCacheSvs() const { return *tileMapCacheSvs_; }
    TileMapCacheDownloadView* tileMapCacheDownloadView() const { return targetView.Get(); }
    void SetTileMapCacheDownloadView(TileMapCacheDownloadView* view);
    bool isInitialized() const { return isInit; }
    Outcome outcome() const { return outcome_; }

    void CacheDownloadStart(CacheAreaInfo info);
    void CacheDownloadCancel() { tileMapCacheSvs_->CancelDownloadTileMaps(); }
    void Dispose() override;

  protected:
    void Initializing() override;
    void OnDestroy() override { SetTileMapCacheDownloadView(nullptr); }

  private:
    void ViewPostAppeared();
    void ShowEstimate(CacheAreaInfo info);
    void Alert(const char* titleKey, const char* messageKey);

    void OnDLProgress(float val);
    void OnDLCompleted(bool success);
    void OnDLCanceled();
    void OnDLError(const std::exception_ptr& err);

    TileMapCacheService* tileMapCacheSvs_ = nullptr;
    SceneStatusRepository* sceneStatusRepo_ = nullptr;
    std::shared_ptr<platform::IDialogService> dialogs_;
    platform::Ref<TileMapCacheDownloadView> targetView;
    platform::CompositeDisposable viewSubscriptions_;
    platform::CompositeDisposable downloaderSubscriptions_;
    Outcome outcome_ = Outcome::None;
};

}  // namespace QUVO_Base
