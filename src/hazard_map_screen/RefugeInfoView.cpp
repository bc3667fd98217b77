/*
 * Turns a page name and a list of facility texts into the address of a localised page, and loads
 * it when the view appears.
 */
#include "hazard_map_screen/RefugeInfoView.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/PathUtility.h"
#include "platform/core/ReplaceAll.h"
#include "platform/services/UrlText.h"
#include "platform/services/WebRequest.h"

namespace QUVO_Base {
namespace {

constexpr std::string_view kHtmlSpecifier = "{html}";

}  // namespace

std::string RefugeInfoView::Address() const {
    using PelmoLib::Localize::LocalizeResourceRepository;
    const auto& resources = LocalizeResourceRepository::Instance();
    // Only the page name is filled in here; the language placeholder stays in the path for
    // GetFilePath to resolve.
    const std::string path =
        platform::ReplaceAll(platform::JoinPath(resources.ResourcesRootPath(), url), kHtmlSpecifier, HtmlName);
    const std::string file = resources.GetFilePath(path, LocalizeResourceRepository::LocalizeFormatSpecifier);
    if (file.empty()) {
        return {};
    }
    std::string address = platform::WebRequest::ToAbsoluteUri(file);
    for (const auto& info : RefugeInfos) {
        // Every part gets its own raw "?", so the texts "A B" and "50%" end the address with
        // "?A%20B?50%25".
        address += '?';
        address += platform::PercentEncodeComponent(info);
    }
    return address;
}

void RefugeInfoView::Appeared() {
    BrowserCloseView::Appeared();
    if (ShownPanel() != nullptr) {
        GotoPage(Address());
    }
}

}  // namespace QUVO_Base
