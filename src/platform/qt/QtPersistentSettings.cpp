/*
 * Stores typed values through QSettings, converting keys and text between std::string and QString.
 * The setters change what QSettings holds in memory, and Save and the destructor synchronise it
 * with the file.
 */
#include "platform/qt/QtPersistentSettings.h"

#include <QSettings>

namespace platform {
namespace {
QString Key(const std::string& key) { return QString::fromStdString(key); }
}  // namespace

QtPersistentSettings::QtPersistentSettings(const std::string& filePath)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(filePath), QSettings::IniFormat)) {}

QtPersistentSettings::~QtPersistentSettings() { settings_->sync(); }

bool QtPersistentSettings::HasKey(const std::string& key) const { return settings_->contains(Key(key)); }

float QtPersistentSettings::GetFloat(const std::string& key, float defaultValue) const {
    // A missing key gives an invalid QVariant, which fails to convert just as text that is no
    // number does; ok stays false and the default is returned. GetInt works the same way.
    bool ok = false;
    const float value = settings_->value(Key(key)).toFloat(&ok);
    return ok ? value : defaultValue;
}

int QtPersistentSettings::GetInt(const std::string& key, int defaultValue) const {
    bool ok = false;
    const int value = settings_->value(Key(key)).toInt(&ok);
    return ok ? value : defaultValue;
}

std::string QtPersistentSettings::GetString(const std::string& key, const std::string& defaultValue) const {
    // Text has no such ok flag, so the key is looked up first; a stored empty string comes back
    // empty, not as the default.
    return HasKey(key) ? settings_->value(Key(key)).toString().toStdString() : defaultValue;
}

void QtPersistentSettings::SetFloat(const std::string& key, float value) { settings_->setValue(Key(key), value); }
void QtPersistentSettings::SetInt(const std::string& key, int value) { settings_->setValue(Key(key), value); }
void QtPersistentSettings::SetString(const std::string& key, const std::string& value) {
    settings_->setValue(Key(key), QString::fromStdString(value));
}
void QtPersistentSettings::Save() { settings_->sync(); }

}  // namespace platform
