#pragma once

#include <string>

namespace platform {

// The platform's persistent key-value settings, shared by the whole application.
class IPersistentSettings {
public:
    virtual ~IPersistentSettings() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Writes pending values to storage; stores also write on their own when the application ends.
    virtual void Save() = 0;
};

}  // namespace platform
