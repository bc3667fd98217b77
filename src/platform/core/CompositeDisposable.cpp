#include "platform/core/CompositeDisposable.h"

#include <utility>

namespace platform {

void CompositeDisposable::Add(Disposable disposable) { Add(std::make_unique<Disposable>(std::move(disposable))); }

void CompositeDisposable::Add(std::unique_ptr<IDisposable> disposable) {
    if (!disposable) return;
    if (disposed_) {
        disposable->Dispose();
        return;
    }
    items_.push_back(std::move(disposable));
}

void CompositeDisposable::Clear() {
    // Taken out first: a release action may add to this composite or clear it again.
    auto items = std::exchange(items_, {});
    for (auto& item : items) item->Dispose();
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

}  // namespace platform
