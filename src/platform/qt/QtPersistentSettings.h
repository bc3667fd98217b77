/*
 * Declares a settings store that holds its QSettings by pointer, so code including this header
 * needs no Qt headers.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/services/IPersistentSettings.h"

class QSettings;

namespace platform {

// Persistent settings in an INI file in the persistent data folder, so that --data-dir chooses them too.
class QtPersistentSettings : public IPersistentSettings {
  public:
    explicit QtPersistentSettings(const std::string& filePath);
    // Defined in the source file, where QSettings is a complete type that the unique_ptr can
    // delete; it also writes out pending changes.
    ~QtPersistentSettings() override;
    QtPersistentSettings(const QtPersistentSettings&) = delete;
    QtPersistentSettings& operator=(const QtPersistentSettings&) = delete;

    bool HasKey(const std::string& key) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    // A value set here is seen by the getters at once, before any Save.
    void SetFloat(const std::string& key, float value) override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void Save() override;

  private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
