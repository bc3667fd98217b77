/*
 * Ties this view's showing and hiding to those of a browser panel and handles the panel's events
 * in between. Appeared shows the panel and subscribes, DisAppeared undoes both, and panelShown_
 * marks the time in which ShownPanel and GotoPage reach the panel. A subclass must therefore call
 * the base Appeared before it asks for a page.
 */
#include "hazard_map_screen/BrowserCloseView.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/EngineLog.h"

namespace QUVO_Base {

void BrowserCloseView::Appeared() {
    canObjectVisibleChange = false;
    BrowserView* panel = browserView.Get();
    if (panel == nullptr) {
        return;
    }
    panel->SetVisibility(true);
    // This forwards to the panel's web view and does nothing without one, so it comes after the
    // panel is shown.
    panel->RemoveAllUrlScheme();
    panelSubscriptions_.Add(panel->OnClosed.SubscribeScoped([this] { OnClosed(); }));
    panelSubscriptions_.Add(panel->OnUrlSchemeReceived.SubscribeScoped(
        [this](const platform::UrlSchemeMessage& message) { OnUrlSchemeReceived(message); }));
    panelSubscriptions_.Add(panel->OnUrlLoadError.SubscribeScoped([this] { OnUrlLoadError(); }));
    panelSubscriptions_.Add(panel->OnUrlLoaded.SubscribeScoped([this] { OnUrlLoaded(); }));
    panelShown_ = true;
}

void BrowserCloseView::DisAppeared() {
    // Unsubscribed first, so the load of the blank page does not reach this view's handlers.
    panelSubscriptions_.Clear();
    // Read before panelShown_ is cleared, since ShownPanel answers null afterwards.
    BrowserView* panel = ShownPanel();
    panelShown_ = false;
    if (panel == nullptr) {
        return;
    }
    // Blanked first, so that no page keeps running while the web view is taken down.
    panel->LoadUrl("about:blank", BrowserView::PathType::Absolute);
    panel->SetVisibility(false);
}

BrowserView* BrowserCloseView::ShownPanel() const { return panelShown_ ? browserView.Get() : nullptr; }

void BrowserCloseView::GotoPage(const std::string& address) {
    BrowserView* panel = ShownPanel();
    if (panel == nullptr) {
        return;
    }
    panel->pathType = BrowserView::PathType::Absolute;
    panel->homeUrl = address;
    panel->GotoHome();
}

void BrowserCloseView::OnUrlSchemeReceived(const platform::UrlSchemeMessage& message) {
    platform::EngineLog::Info(platform::CompositeFormat("OnUrlSchemeReceived:url={0}, scheme={1}, message={2}",
                                                        {message.url, message.scheme, message.message}));
}

void BrowserCloseView::OnClosed() { SetVisibility(false); }

}  // namespace QUVO_Base
