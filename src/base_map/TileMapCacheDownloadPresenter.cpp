/*
 * Panel events come in on one side and downloader events on the other, and both meet in the
 * outcome and in what the panel shows. A start checks the cache size and hands the viewpoint to
 * the service; progress, completion, cancel and error then come back from the downloader. The two
 * sets of subscriptions live apart: the panel's are replaced with each view, the downloader's last
 * from Initializing to Dispose. A download can outlive its panel, so the downloader handlers test
 * the view before using it.
 */
#include "base_map/TileMapCacheDownloadPresenter.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/ExceptionMessage.h"
#include "shell/LogService.h"

namespace QUVO_Base {

// Must run before Initializing, which dereferences the service. Service and status are kept as
// plain pointers and have to outlive their use here; the dialog service is shared.
void TileMapCacheDownloadPresenter::Inject(TileMapCacheService& service, SceneStatusRepository& status,
                                           std::shared_ptr<platform::IDialogService> dialogs) {
    tileMapCacheSvs_ = &service;
    sceneStatusRepo_ = &status;
    dialogs_ = std::move(dialogs);
}

void TileMapCacheDownloadPresenter::Initializing() {
    PresenterBase::Initializing();
    TileMapCacheDownloader& downloader = *tileMapCacheSvs_->cacheDownloader();
    downloaderSubscriptions_.Add(downloader.OnCompleted.SubscribeScoped([this](bool ok) { OnDLCompleted(ok); }));
    downloaderSubscriptions_.Add(downloader.OnCanceled.SubscribeScoped([this] { OnDLCanceled(); }));
    downloaderSubscriptions_.Add(downloader.OnProgress.SubscribeScoped([this](float val) { OnDLProgress(val); }));
    downloaderSubscriptions_.Add(
        downloader.OnError.SubscribeScoped([this](const std::exception_ptr& err) { OnDLError(err); }));
}

void TileMapCacheDownloadPresenter::Dispose() {
    PresenterBase::Dispose();
    // Only the downloader's side ends here; the view's subscriptions end in
    // SetTileMapCacheDownloadView, which OnDestroy calls with null.
    downloaderSubscriptions_.Clear();
}

void TileMapCacheDownloadPresenter::SetTileMapCacheDownloadView(TileMapCacheDownloadView* view) {
    // Dropped first, so that a replaced view no longer reaches this presenter and setting the same
    // view again does not subscribe twice.
    viewSubscriptions_.Clear();
    targetView = view;
    if (view == nullptr) {
        return;
    }
    viewSubscriptions_.Add(view->OnCacheDownloadCancel.SubscribeScoped([this] { CacheDownloadCancel(); }));
    viewSubscriptions_.Add(
        view->OnCacheDownloadStart.SubscribeScoped([this](CacheAreaInfo info) { CacheDownloadStart(info); }));
    viewSubscriptions_.Add(view->OnPostAppeared.SubscribeScoped([this] { ViewPostAppeared(); }));
    // The view also raises OnCacheDownloadCancel when hidden, so the service can be asked to
    // cancel twice, or with nothing running.
    viewSubscriptions_.Add(view->OnPostDisAppeared.SubscribeScoped([this] { CacheDownloadCancel(); }));
    viewSubscriptions_.Add(
        view->OnCacheAreaChanged.SubscribeScoped([this](CacheAreaInfo info) { ShowEstimate(info); }));
}

void TileMapCacheDownloadPresenter::ViewPostAppeared() {
    // Opening the panel measures the folder afresh; the download then keeps the figure up to date.
    tileMapCacheSvs_->RefreshCacheFileSize();
    targetView->SetCachefileSize(tileMapCacheSvs_->cacheFileSize());
    targetView->SetMaxDonwloadFileSize(maxDonwloadFileSize);
    ShowEstimate({static_cast<float>(targetView->cacheAreaKiloMeter())});
}

void TileMapCacheDownloadPresenter::ShowEstimate(CacheAreaInfo info) {
    if (TileMapCacheDownloadView* view = targetView.Get(); view != nullptr && sceneStatusRepo_ != nullptr) {
        const platform::Vector2 location = sceneStatusRepo_->CurrentLocation().Value();
        // The viewpoint is longitude in x and latitude in y, while the service is given y first;
        // CacheDownloadStart passes them in the same order.
        view->SetDownloadEstimate(tileMapCacheSvs_->EstimateDownload(location.y, location.x, info.kilometer));
    }
}

void TileMapCacheDownloadPresenter::CacheDownloadStart(CacheAreaInfo info) {
    const std::int64_t size = tileMapCacheSvs_->cacheFileSize();
    // Only what is already stored counts, not the estimate: 209715199 bytes still allow a start,
    // 209715200 do not. A download that outgrows the limit is stopped later, in OnDLProgress.
    if (size < maxDonwloadFileSize) {
        const platform::Vector2 location = sceneStatusRepo_->CurrentLocation().Value();
        if (TileMapCacheDownloadView* view = targetView.Get()) {
            view->SetIsDownloading(true);
        }
        // Set before the service is called, so that an event raised during the call is not
        // overwritten with Running.
        outcome_ = Outcome::Running;
        tileMapCacheSvs_->StartDownloadTileMaps(location.y, location.x, info.kilometer);
        return;
    }
    if (TileMapCacheDownloadView* view = targetView.Get()) {
        view->SetCachefileSize(size);
    }
    tileMapCacheSvs_->cacheDownloader()->CancelDownload();
    // Comes after the cancel, so that Failed stands even if the cancel event arrives during that
    // call and sets Canceled.
    outcome_ = Outcome::Failed;
    Alert("Title_Map_CacheDLFailed", "Msg_Map_CacheFileSizeOver");
}

void TileMapCacheDownloadPresenter::OnDLProgress(float val) {
    // Tested after every stored tile, so the limit holds to within the tile just written.
    const std::int64_t size = tileMapCacheSvs_->cacheFileSize();
    if (size < maxDonwloadFileSize) {
        try {
            if (TileMapCacheDownloadView* view = targetView.Get()) {
                // The downloader reports a fraction and the panel takes percent: 0.25 becomes 25.
                view->SetCachedProgress(val * 100);
                view->SetCachefileSize(size);
            }
        } catch (const std::exception&) {
            // The panel's progress is not worth stopping the download for.
        }
        return;
    }
    PelmoLib::LogService::LogError("OnDLProgress:DLSize Max!!");
    TileMapCacheDownloader& downloader = *tileMapCacheSvs_->cacheDownloader();
    // Progress that still arrives after the stop raises no second alert. The outcome is left to
    // the cancel event, so a download stopped at the limit ends as Canceled, whereas a refused
    // start is Failed.
    if (downloader.isDownloading()) {
        downloader.CancelDownload();
        Alert("Title_Map_CacheFileSizeOver", "Msg_Map_CacheFileSizeOver");
    }
}

void TileMapCacheDownloadPresenter::OnDLCompleted(bool) {
    outcome_ = Outcome::Completed;
    try {
        if (TileMapCacheDownloadView* view = targetView.Get()) {
            view->SetIsDownloading(false);
            view->SetCachedProgress(100);
            view->SetCachefileSize(tileMapCacheSvs_->cacheFileSize());
            // The tiles just stored change how many the estimate counts as cached, so it is worked
            // out again.
            ShowEstimate({static_cast<float>(view->cacheAreaKiloMeter())});
        }
    } catch (const std::exception&) {
        // The download is done whatever the panel shows.
    }
}

void TileMapCacheDownloadPresenter::OnDLCanceled() {
    outcome_ = Outcome::Canceled;
    if (TileMapCacheDownloadView* view = targetView.Get()) {
        // A negative value hides the progress label.
        view->SetCachedProgress(-1);
        view->SetIsDownloading(false);
        ShowEstimate({static_cast<float>(view->cacheAreaKiloMeter())});
    }
}

void TileMapCacheDownloadPresenter::OnDLError(const std::exception_ptr& err) {
    outcome_ = Outcome::Failed;
    if (TileMapCacheDownloadView* view = targetView.Get()) {
        view->SetIsDownloading(false);
    }
    Alert("Title_Map_CacheDLFailed", "Msg_Map_CacheDLFailed");
    PelmoLib::LogService::LogError("Cache DL Error:" + platform::ExceptionMessage(err));
}

void TileMapCacheDownloadPresenter::Alert(const char* titleKey, const char* messageKey) {
    // Without a dialog service the failure shows only in the outcome and, where written, the log.
    if (!dialogs_) {
        return;
    }
    const auto& strings = PelmoLib::Localize::LocalizeResourceRepository::Instance();
    dialogs_->ShowDialog(strings.GetString(titleKey), strings.GetString(messageKey), strings.GetString("Btn_Ok"));
}

}  // namespace QUVO_Base
