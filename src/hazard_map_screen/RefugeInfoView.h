#pragma once

#include <string>
#include <vector>

#include "hazard_map_screen/BrowserCloseView.h"

namespace QUVO_Base {

// A facility's packaged page: url (below the localised resources, with "{html}" and "{lang}") in the current
// language, given the facility's title and detail lines as "?"-separated parts after its address. Each part is
// percent-encoded, so that any text (a "#", "?", "%", brace or space) stays one part; the page decodes them.
class RefugeInfoView : public BrowserCloseView {
  public:
    std::string HtmlName;
    // The title, then the detail lines.
    std::vector<std::string> RefugeInfos;

    // The page's address; empty (with an error line) when no language has the page.
    std::string Address() const;

  protected:
    void Appeared() override;
};

}  // namespace QUVO_Base
