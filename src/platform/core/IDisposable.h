#pragma once

namespace platform {

// Something that releases what it holds when disposed. Disposing twice does nothing the second time.
class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace platform
