#pragma once

#include <memory>
#include <string>

#include "platform/core/CancellationToken.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/ProportionFitter.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// Shows the legend picture of the main area layer, read from its file, in its own proportions.
class HazardLegendController : public platform::Component {
  public:
    // Taken from the same object at creation when not set.
    platform::Ref<platform::RawImage> imgLegend;
    platform::Ref<platform::ProportionFitter> aspectFitter;
    // Reads the legend files; set in the scene.
    std::shared_ptr<platform::IWebRequestService> webRequests;

    platform::RectTransform* rectTransform() const { return rectTransform_.Get(); }

    // Abandons a load in progress and clears the legend; a non-empty path starts loading it.
    void LoadLegendImage(const std::string& filePath);
    void ClearImage();
    void ClearDisp();
    void SetPositionY(float posY, float anchorMinY, float anchorMaxY);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    platform::Task<> LoadImage(std::string filePath, platform::CancellationToken token);
    void StartLoading();

    platform::Ref<platform::RectTransform> rectTransform_;
    platform::RoutineHandle loadImgDisp;
    // The legend asked for last; empty for none.
    std::string legendFilePath_;
};

}  // namespace QUVO_Base
