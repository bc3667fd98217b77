#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "hazard_data/HazardDataConnection.h"

namespace QUVO_Base {

// Exclusive connections to one database file for the layer builds: each build takes one of its own, so no
// connection is shared between threads and none needs SQLite's locks. A connection let go returns with its page
// cache and prepared statements for the next build unless another waits idle already: builds that ran side by side
// read the same pages, so a second idle cache only holds memory. One let go after the pool is gone closes. Any thread.
class HazardDataConnectionPool : public std::enable_shared_from_this<HazardDataConnectionPool> {
  public:
    explicit HazardDataConnectionPool(std::string dbFileName) : dbFileName_(std::move(dbFileName)) {}
    HazardDataConnectionPool(const HazardDataConnectionPool&) = delete;
    HazardDataConnectionPool& operator=(const HazardDataConnectionPool&) = delete;

    // An idle connection, else a new one (which fails as opening the file fails).
    std::shared_ptr<const HazardDataConnection> Take();

  private:
    void Return(HazardDataConnection* conn);

    const std::string dbFileName_;
    std::mutex mutex_;
    std::unique_ptr<HazardDataConnection> idle_;
};

}  // namespace QUVO_Base
