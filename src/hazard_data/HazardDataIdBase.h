#pragma once

#include <string>

namespace QUVO_Base {

// An identifier of hazard data: one 32-bit value, -1 when invalid. Tables key identifiers by value or by
// ToString, never by the object.
class HazardDataIdBase {
  public:
    static constexpr int invalid = -1;

    int value() const { return value_; }
    bool isValidId() const { return value_ != invalid; }
    bool Equals(const HazardDataIdBase& id) const { return value_ == id.value_; }
    bool EqualId(int id) const { return value_ == id; }
    std::string ToString() const { return std::to_string(value_); }

  protected:
    explicit HazardDataIdBase(int value) : value_(value) {}

  private:
    int value_;
};

}  // namespace QUVO_Base
