#pragma once

#include <string>

#include "hazard_map_screen/BrowserView.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/engine/Ref.h"
#include "platform/services/UrlSchemeMessage.h"
#include "shell/ViewBase.h"

namespace QUVO_Base {

// A view over the browser panel: showing it shows the panel with no scheme intercepted, the panel's close button
// hides it, and hiding it blanks the page before the panel's web view goes. Without a panel it shows nothing.
class BrowserCloseView : public PelmoLib::Views::ViewBase {
  public:
    platform::Ref<BrowserView> browserView;
    // The page's address template.
    std::string url;

  protected:
    void Appeared() override;
    void DisAppeared() override;

    virtual void OnUrlSchemeReceived(const platform::UrlSchemeMessage& message);
    virtual void OnClosed();
    virtual void OnUrlLoadError() {}
    virtual void OnUrlLoaded() {}

    // The panel while this view shows it.
    BrowserView* ShownPanel() const;
    // Makes address the shown panel's home, read as absolute, and loads it.
    void GotoPage(const std::string& address);

  private:
    platform::CompositeDisposable panelSubscriptions_;
    bool panelShown_ = false;
};

}  // namespace QUVO_Base
