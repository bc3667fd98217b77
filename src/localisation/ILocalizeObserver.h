#pragma once

namespace PelmoLib::Localize {

// Told by LocalizeService when the current language changes.
class ILocalizeObserver {
  public:
    virtual ~ILocalizeObserver() = default;
    virtual void UpdateObserver() = 0;
};

}  // namespace PelmoLib::Localize
