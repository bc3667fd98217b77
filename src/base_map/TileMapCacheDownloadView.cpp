/*
 * Turns clicks and the area choice into events, and writes the figures it is given to the labels;
 * the downloading itself is left to whoever listens. Every widget reference may be empty and is
 * tested before use, so a panel without some of them still works. Appearing resets the panel
 * through the same handler as a user's choice, so listeners learn the starting size too. The last
 * estimate is kept, because a change of language has to write it again.
 */
#include "base_map/TileMapCacheDownloadView.h"

#include <cmath>

#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/core/CompositeFormat.h"
#include "platform/core/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"

namespace QUVO_Base {
namespace {

std::string Localized(const char* key) {
    return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetString(key);
}

// A format whose placeholders the table got wrong shows as it is rather than failing the panel.
std::string Fill(const std::string& format, const std::vector<platform::FormatArg>& args) {
    try {
        return platform::CompositeFormat(format, args);
    } catch (const std::exception&) {
        return format;
    }
}

}  // namespace

void TileMapCacheDownloadView::Awake() {
    ViewBase::Awake();
    if (platform::Dropdown* drop = dropCacheArea.Get()) {
        std::vector<std::string> texts;
        for (const int km : cacheAreaList) {
            texts.push_back(std::to_string(km) + "km");
        }
        // Options already in the drop-down would shift the indices, and OnCacheAreaValueChanged
        // uses the index directly in cacheAreaList.
        drop->ClearOptions();
        drop->AddOptions(texts);
    }
    // Paired with the removal in OnDestroy; without that the service would go on calling a
    // destroyed panel.
    PelmoLib::Localize::LocalizeService::AddObserver(this);
}

void TileMapCacheDownloadView::OnDestroy() { PelmoLib::Localize::LocalizeService::RemoveObserver(this); }

void TileMapCacheDownloadView::OnCacheAreaValueChanged(int selectID) {
    // An index outside the list leaves the size as it was and raises nothing. With the default
    // list, index 2 selects 4 km.
    if (selectID < 0 || selectID >= static_cast<int>(cacheAreaList.size())) {
        return;
    }
    cacheAreaKiloMeter_ = cacheAreaList[static_cast<std::size_t>(selectID)];
    platform::EngineLog::Info("CacheArea:" + std::to_string(cacheAreaKiloMeter_) + " km");
    OnCacheAreaChanged.Raise(AreaInUse());
}

void TileMapCacheDownloadView::OnCacheStartBtnClicked() { OnCacheDownloadStart.Raise(AreaInUse()); }

void TileMapCacheDownloadView::OnCacheCancelBtnClicked() { OnCacheDownloadCancel.Raise(); }

void TileMapCacheDownloadView::Appeared() {
    ViewBase::Appeared();
    try {
        SetCachefileSize(0);
        SetCachedProgress(-1);
        if (platform::Dropdown* drop = dropCacheArea.Get()) {
            // Set silently, because the handler is called directly below: the change is then
            // raised once, even if the drop-down already stood at 0.
            drop->SetValueWithoutNotify(0);
        }
        OnCacheAreaValueChanged(0);
        SetIsDownloading(false);
    } catch (const std::exception& e) {
        platform::EngineLog::Error(std::string("TilemapCacheDLView:Appeared:") + e.what());
    }
}

void TileMapCacheDownloadView::DisAppeared() {
    ViewBase::DisAppeared();
    OnCacheDownloadCancel.Raise();
}

// One of the two buttons is usable at a time, so a second start cannot be clicked during a
// download.
void TileMapCacheDownloadView::SetIsDownloading(bool downloading) {
    SetUsable(btnCacheStart.Get(), !downloading);
    SetUsable(btnCacheCancel.Get(), downloading);
}

void TileMapCacheDownloadView::SetUsable(platform::Button* button, bool usable) {
    if (button == nullptr) {
        return;
    }
    button->SetInteractable(usable);
    if (platform::Graphic* picture = button->targetGraphic.Get()) {
        picture->color = usable ? platform::Color::white() : kUnusableTint;
    }
}

void TileMapCacheDownloadView::SetCachedProgress(float percent) {
    platform::Text* label = txtCacheProgress.Get();
    if (label == nullptr) {
        return;
    }
    const bool shown = percent >= 0;
    label->sceneObject().SetActive(shown);
    if (shown) {
        // The cast cuts off the fraction: 99.9 shows as 99 %.
        label->text = std::to_string(static_cast<int>(percent)) + " %";
    }
}

float TileMapCacheDownloadView::MiB(std::int64_t bytes) {
    // 1000000 bytes are 0.953 MiB; times ten and floored that is 9, so 0.9 is shown. A float holds
    // 24 significant bits, so 209715199 bytes already count as 209715200 and show as 200; compare
    // limits in bytes, not with this result.
    return std::floor(static_cast<float>(bytes) / 1024.0f / 1024.0f * 10.0f) / 10.0f;
}

std::string TileMapCacheDownloadView::FormatSize(const char* key, std::int64_t bytes) {
    return Fill(Localized(key), {MiB(bytes)});
}

void TileMapCacheDownloadView::SetCachefileSize(std::int64_t bytes) {
    // The exact byte count is kept even when there is no label to show it.
    _cachefileSize = bytes;
    if (platform::Text* label = txtFileSize.Get()) {
        label->text = FormatSize(kSizeFormatKey, bytes);
    }
}

void TileMapCacheDownloadView::SetMaxDonwloadFileSize(std::int64_t bytes) {
    if (platform::Text* label = txtMaxDLFileSize.Get()) {
        label->text = FormatSize(kMaxSizeFormatKey, bytes);
    }
}

void TileMapCacheDownloadView::SetDownloadEstimate(const TileMapCacheService::DownloadEstimate& estimate) {
    estimate_ = estimate;
    ShowEstimate();
}

void TileMapCacheDownloadView::ShowEstimate() {
    platform::Text* label = txtEstimate.Get();
    // A language change can arrive before the first estimate, when there is nothing to write yet.
    if (label == nullptr || !estimate_) {
        return;
    }
    // The order of the arguments is fixed by the placeholders in the localised format: all tiles,
    // those already cached, then the size in MiB.
    label->text =
        Fill(Localized(kEstimateFormatKey), {estimate_->tileCount, estimate_->cachedTileCount, MiB(estimate_->bytes)});
}

}  // namespace QUVO_Base
