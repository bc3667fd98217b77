/*
 * Drives the download of one flood layer at a time between a screen, a downloader and the layer
 * repository. Inject supplies the collaborators, and Initializing then builds the downloader and
 * subscribes to its events. View events lead to DownloadStart or DownloadCancel, and the outcome
 * returns through the OnDL handlers, which update the view and register the layer again. The view
 * may be detached at any moment, so each handler fetches it anew from targetView and skips the
 * screen work when it is gone.
 */
#include "hazard_data/SelectFloodLayerPresenter.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/ExceptionMessage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"
#include "shell/LogService.h"

namespace QUVO_Base {

// Must run before Initializing, which throws without a context. The repository is kept by address
// and has to outlive this presenter. A null dialogs is accepted: a failed download then shows no
// alert.
void SelectFloodLayerPresenter::Inject(HazardLayerRepository& repository, DatabaseDecompressier::Context context,
                                       LayerServer server, std::shared_ptr<platform::IDialogService> dialogs) {
    hzLyrRepo = &repository;
    context_.emplace(std::move(context));
    server_ = std::move(server);
    dialogs_ = std::move(dialogs);
}

void SelectFloodLayerPresenter::Initializing() {
    PresenterBase::Initializing();
    if (!context_) {
        throw platform::InvalidOperationException("SelectFloodLayerPresenter: initialised before Inject");
    }
    downloader_ = std::make_unique<ExternalHazardLayerDownloader>(*context_, platform::JoinPath(server_.address, "db"),
                                                                  server_.user, server_.password);
    downloaderSubscriptions_.Add(downloader_->OnCompleted.SubscribeScoped(
        [this](const HazardLayerDownloadCompleteArgs& args) { OnDLCompleted(args); }));
    downloaderSubscriptions_.Add(downloader_->OnCanceled.SubscribeScoped([this] { OnDLCanceled(); }));
    downloaderSubscriptions_.Add(downloader_->OnProgress.SubscribeScoped([this](float val) { OnDLProgress(val); }));
    downloaderSubscriptions_.Add(
        downloader_->OnError.SubscribeScoped([this](const HazardLayerDownloadErrorArgs& args) { OnDLError(args); }));
}

void SelectFloodLayerPresenter::Dispose() {
    PresenterBase::Dispose();
    // Dropped before the downloader goes, so that nothing it raises while being disposed reaches
    // this object. The null check below lets Dispose run twice, or without Initializing.
    downloaderSubscriptions_.Clear();
    if (downloader_) {
        downloader_->Dispose();
        downloader_.reset();
    }
}

void SelectFloodLayerPresenter::OnDestroy() {
    // Detaches the view first, so its events cannot call into a presenter that is being torn down.
    SetSelectFloodLayerView(nullptr);
    Dispose();
}

void SelectFloodLayerPresenter::SetSelectFloodLayerView(SelectFloodLayerView* view) {
    // Clearing first keeps a replaced view from starting or cancelling downloads, and keeps a view
    // that is set twice from being handled twice.
    viewSubscriptions_.Clear();
    targetView = view;
    if (view == nullptr) {
        return;
    }
    viewSubscriptions_.Add(view->OnExternalDbDownloadCancel.SubscribeScoped([this] { DownloadCancel(); }));
    viewSubscriptions_.Add(
        view->OnExternalDbDownloadStart.SubscribeScoped([this](HazardLayerId id) { DownloadStart(id); }));
    viewSubscriptions_.Add(view->OnPostAppeared.SubscribeScoped([this] { ViewPostAppeared(); }));
    // A screen that has gone away takes its running download with it, just as an explicit cancel
    // does.
    viewSubscriptions_.Add(view->OnPostDisAppeared.SubscribeScoped([this] { DownloadCancel(); }));
}

void SelectFloodLayerPresenter::ViewPostAppeared() {
    SelectFloodLayerView* view = targetView.Get();
    if (view == nullptr) {
        return;
    }
    // The repository keeps every id it ever registered; only those still registered are installed.
    std::vector<HazardLayerId> installed;
    for (const HazardLayerId& id : hzLyrRepo->ExternalDbLayerIds()) {
        if (hzLyrRepo->IsContainExternalLayerDB(id)) {
            installed.push_back(id);
        }
    }
    view->SetDownloadedLayers(installed);
}

void SelectFloodLayerPresenter::DownloadCancel() {
    if (downloader_) {
        downloader_->CancelDownload();
    }
}

// Needs Initializing to have run. The layer is unregistered before the download starts and returns
// to the repository through OnDLCompleted or, if an installation survived, OnDLError.
void SelectFloodLayerPresenter::DownloadStart(HazardLayerId layerId) {
    const std::string folder = hzLyrRepo->GetExternalLayerDbPath(layerId);
    if (SelectFloodLayerView* view = targetView.Get()) {
        view->SetIsDownloading(true);
    }
    hzLyrRepo->RemoveExternalLayerDB(layerId);
    downloader_->StartDownload(layerId, folder);
}

void SelectFloodLayerPresenter::OnDLProgress(float val) {
    if (SelectFloodLayerView* view = targetView.Get()) {
        // The downloader reports a fraction and the view takes percent: 0.255 becomes 25.5, which
        // the label shows as 25.
        view->SetDbDLProgress(val * 100);
    }
}

void SelectFloodLayerPresenter::OnDLCanceled() {
    if (SelectFloodLayerView* view = targetView.Get()) {
        view->SetDbDLProgress(-1);
        view->SetIsDownloading(false);
    }
}

void SelectFloodLayerPresenter::OnDLCompleted(const HazardLayerDownloadCompleteArgs& args) {
    try {
        // Registration comes before selection, so whoever reacts to the selection already finds
        // the layer in the repository.
        hzLyrRepo->AddExternalLayerDB(args.layerId, args.dlFilePath);
        SelectLayerId(args.layerId);
    } catch (const std::exception&) {
        // The package is installed; a layer that does not register stays unshown until the next start.
    }
}

void SelectFloodLayerPresenter::OnDLError(const HazardLayerDownloadErrorArgs& args) {
    if (SelectFloodLayerView* view = targetView.Get()) {
        view->SetIsDownloading(false);
    }
    PelmoLib::LogService::LogError("ExternaDB DL Error:" + platform::ExceptionMessage(args.exception));
    try {
        // What an earlier installation left in the folder is the layer the user had.
        hzLyrRepo->AddExternalLayerDB(args.layerId, args.dlFilePath);
    } catch (const std::exception& e) {
        PelmoLib::LogService::LogError("ExternaDB DL Error:" + std::string(e.what()));
    }
    // The repository's own answer decides here, so a surviving installation is shown without an
    // alert and the dialog is left for the case where there is nothing to show.
    if (hzLyrRepo->IsContainExternalLayerDB(args.layerId)) {
        SelectLayerId(args.layerId);
        return;
    }
    if (dialogs_) {
        const auto& strings = PelmoLib::Localize::LocalizeResourceRepository::Instance();
        dialogs_->ShowDialog(strings.GetString("Title_Err"), strings.GetString("Msg_Map_CacheDLFailed"),
                             strings.GetString("Btn_Ok"));
    }
}

void SelectFloodLayerPresenter::SelectLayerId(HazardLayerId layerId) {
    if (SelectFloodLayerView* view = targetView.Get()) {
        view->SelectLayerId(layerId);
        view->SetVisibility(false);
    }
}

}  // namespace QUVO_Base
