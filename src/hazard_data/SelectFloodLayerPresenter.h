#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hazard_data/DatabaseDecompressier.h"
#include "hazard_data/ExternalHazardLayerDownloader.h"
#include "hazard_data/HazardLayerRepository.h"
#include "hazard_data/SelectFloodLayerView.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/engine/Ref.h"
#include "platform/services/IDialogService.h"
#include "shell/PresenterBase.h"

namespace QUVO_Base {

// Connects the flood layer screen to the repository and the layer server: a chosen layer is downloaded with Basic
// authorization, installed, registered and made the shown layer. A failed download registers and shows whatever
// installation survived, or alerts when none did.
class SelectFloodLayerPresenter : public PelmoLib::Presenters::PresenterBase {
  public:
    // Where and as whom the layer server is reached; the password comes from the environment or the user's
    // settings and is never logged.
    struct LayerServer {
        std::string address;
        std::optional<std::string> user;
        std::optional<std::string> password;
    };

    void Inject(HazardLayerRepository& repository, DatabaseDecompressier::Context context, LayerServer server,
                std::shared_ptr<platform::IDialogService> dialogs);

    SelectFloodLayerView* selectFloodLayerView() const { return targetView.Get(); }
    void SetSelectFloodLayerView(SelectFloodLayerView* view);
    ExternalHazardLayerDownloader* downloader() const { return downloader_.get(); }

    void DownloadStart(HazardLayerId layerId);
    void DownloadCancel();
    void Dispose() override;

  protected:
    void Initializing() override;
    void OnDestroy() override;

  private:
    void ViewPostAppeared();
    void SelectLayerId(HazardLayerId layerId);

    void OnDLProgress(float val);
    void OnDLCanceled();
    void OnDLCompleted(const HazardLayerDownloadCompleteArgs& args);
    void OnDLError(const HazardLayerDownloadErrorArgs& args);

    HazardLayerRepository* hzLyrRepo = nullptr;
    std::optional<DatabaseDecompressier::Context> context_;
    LayerServer server_;
    std::shared_ptr<platform::IDialogService> dialogs_;
    std::unique_ptr<ExternalHazardLayerDownloader> downloader_;
    platform::Ref<SelectFloodLayerView> targetView;
    platform::CompositeDisposable viewSubscriptions_;
    platform::CompositeDisposable downloaderSubscriptions_;
};

}  // namespace QUVO_Base
