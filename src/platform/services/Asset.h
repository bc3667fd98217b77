#pragma once

namespace platform {

// Anything the addressable asset loader hands out (text assets, pictures); caches hold assets of several kinds.
class Asset {
  public:
    virtual ~Asset() = default;
};

}  // namespace platform
