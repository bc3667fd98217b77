#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace QUVO_Base {

// Remembers which polygon rows of which database were reported as unreadable, so that a pan over a bad row does not
// repeat its error line: each row is reported once for the life of the log. Safe from any thread.
class BadPolygonRowLog {
  public:
    // True the first time the row of the database (its folder) is named.
    bool FirstReport(std::string_view database, int rowId);

  private:
    std::mutex mutex_;
    std::set<std::pair<std::string, int>> reported_;
};

}  // namespace QUVO_Base
