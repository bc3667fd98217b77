/*
 * Keeps settings in one map whose values carry their type, so the setter used for a key decides
 * which getter finds it again. The typed getters share one lookup that falls back to the caller's
 * default. Nothing reaches a disk: Save just raises a counter, so a test can check that the code
 * under test asked for it.
 */
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/services/IPersistentSettings.h"

namespace platform {

// Settings held in memory, for tests. A key read with another type than it was written with reads as absent.
class MemorySettings : public IPersistentSettings {
public:
    // Ignores the stored type: after SetInt("a", 1) this is true, yet GetFloat("a", 0.5f) still
    // returns 0.5.
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    float GetFloat(const std::string& key, float defaultValue) const override { return Get(key, defaultValue); }
    int GetInt(const std::string& key, int defaultValue) const override { return Get(key, defaultValue); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return Get(key, defaultValue);
    }
    void SetFloat(const std::string& key, float value) override { values_[key] = value; }
    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    void Save() override { ++saves; }

    int saves = 0;

private:
    template <class T>
    T Get(const std::string& key, const T& defaultValue) const {
        const auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<T>(it->second)) {
            return defaultValue;
        }
        return std::get<T>(it->second);
    }

    std::map<std::string, std::variant<float, int, std::string>> values_;
};

}  // namespace platform
