#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Disposable.h"
#include "platform/core/IDisposable.h"

namespace platform {

// Subscriptions and other disposables released together, in the order they were added. After Dispose(), whatever
// is added is disposed at once; Clear() releases the current ones and keeps the composite usable.
class CompositeDisposable final : public IDisposable {
  public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override { Dispose(); }

    void Add(Disposable disposable);
    void Add(std::unique_ptr<IDisposable> disposable);

    void Clear();
    void Dispose() override;

    bool IsDisposed() const { return disposed_; }
    std::size_t Count() const { return items_.size(); }

  private:
    std::vector<std::unique_ptr<IDisposable>> items_;
    bool disposed_ = false;
};

}  // namespace platform
