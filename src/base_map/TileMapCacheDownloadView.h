#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base_map/CacheAreaInfo.h"
#include "base_map/TileMapCacheService.h"
#include "localisation/ILocalizeObserver.h"
#include "platform/core/Event.h"
#include "platform/core/math/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Text.h"
#include "shell/ViewBase.h"

namespace QUVO_Base {

// The panel that stores the base map around the viewpoint for offline use: the area size (2 to 5 km), start and
// cancel, the progress in percent, the cache size and its limit, and what the chosen size would fetch, which follows
// the language. Shown afresh each time (2 km, idle); hiding it cancels a running download.
class TileMapCacheDownloadView : public PelmoLib::Views::ViewBase, public PelmoLib::Localize::ILocalizeObserver {
  public:
    static constexpr platform::Color kUnusableTint{0.75f, 0.75f, 0.75f, 1.0f};
    static constexpr const char* kSizeFormatKey = "Cap_Map_CacheSize";
    static constexpr const char* kMaxSizeFormatKey = "Cap_Map_CacheMaxSize";
    static constexpr const char* kEstimateFormatKey = "Txt_CacheDL_Estimate";

    platform::Ref<platform::Text> txtCacheProgress;
    platform::Ref<platform::Text> txtFileSize;
    platform::Ref<platform::Text> txtMaxDLFileSize;
    platform::Ref<platform::Text> txtEstimate;
    platform::Ref<platform::Button> btnCacheStart;
    platform::Ref<platform::Button> btnCacheCancel;
    platform::Ref<platform::Dropdown> dropCacheArea;

    // The sizes in kilometres, in option order; the creation hook gives the drop-down one option for each.
    std::vector<int> cacheAreaList{2, 3, 4, 5};
    platform::Event<CacheAreaInfo> OnCacheDownloadStart;
    // The user pressed cancel, or the panel was hidden.
    platform::Event<> OnCacheDownloadCancel;
    // The size in use changed, so what a download would fetch did too.
    platform::Event<CacheAreaInfo> OnCacheAreaChanged;

    std::int64_t cacheAreaKiloMeter() const { return cacheAreaKiloMeter_; }
    std::int64_t cachefileSize() const { return _cachefileSize; }
    void SetCachefileSize(std::int64_t bytes);
    void SetMaxDonwloadFileSize(std::int64_t bytes);
    // Percent; the label shows only for values of 0 and more.
    void SetCachedProgress(float percent);
    void SetIsDownloading(bool downloading);
    void SetDownloadEstimate(const TileMapCacheService::DownloadEstimate& estimate);

    void OnCacheAreaValueChanged(int selectID);
    void OnCacheStartBtnClicked();
    void OnCacheCancelBtnClicked();
    void OnCloseBtnClicked() { SetVisibility(false); }

    // The size in MiB rounded down to one decimal, computed in single precision: 1677721 bytes give 1.5.
    static float MiB(std::int64_t bytes);

    void UpdateObserver() override { ShowEstimate(); }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Appeared() override;
    void DisAppeared() override;

  private:
    static void SetUsable(platform::Button* button, bool usable);
    static std::string FormatSize(const char* key, std::int64_t bytes);
    void ShowEstimate();
    CacheAreaInfo AreaInUse() const { return {static_cast<float>(cacheAreaKiloMeter_)}; }

    std::int64_t cacheAreaKiloMeter_ = 0;
    std::int64_t _cachefileSize = 0;
    std::optional<TileMapCacheService::DownloadEstimate> estimate_;
};

}  // namespace QUVO_Base
