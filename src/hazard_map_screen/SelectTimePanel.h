#pragma once

#include <string>
#include <vector>

#include "platform/core/CompositeDisposable.h"
#include "platform/core/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Toggle.h"
#include "shell/ViewBase.h"

namespace QUVO_Base {

// A row of toggles for a layer that exists in several time variants: switching toggle i on switches the previous
// one off and reports the i-th code.
class SelectTimePanel : public PelmoLib::Views::ViewBase {
  public:
    std::vector<platform::Ref<platform::Toggle>> toggleTimes;
    std::vector<std::string> selectCodes;
    platform::Event<std::string> OnTimeSelected;

    void SetSelectCodes(std::vector<std::string> codes) { selectCodes = std::move(codes); }
    // All toggles off, none current.
    void ResetTimeNum();
    // Switches toggle i on; an index without a toggle throws.
    void SelectTimeNum(int i);
    platform::Toggle* currToggle() const { return currToggle_.Get(); }

  protected:
    void Awake() override;
    void Appeared() override { ResetTimeNum(); }
    void OnDestroy() override { subscriptions_.Dispose(); }

  private:
    // A toggle without a matching code reports nothing, and no error.
    void TimeNumSelectd(std::size_t i);

    platform::Ref<platform::Toggle> currToggle_;
    platform::CompositeDisposable subscriptions_;
};

}  // namespace QUVO_Base
