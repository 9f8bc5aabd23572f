/*
 * Settings go through QSettings, or through a map when the constructor's check refused the file.
 * That choice is made once, by whether settings_ is set, and each read, write and sync branches on
 * it. Both stores answer alike: an absent key reads as nullopt, and writing an empty text removes
 * the key.
 */
#include "platform/QtSettingsStore.h"

#include "platform/IniSettingsReader.h"

#include <QSettings>
#include <QString>

namespace rigwell {

namespace {

QString keyOf(const std::string& section, const std::string& name)
{
    // The slash is QSettings' group separator: section "Comm" and name "Port" end up as Port under
    // [Comm] in the INI file.
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
{
    // QSettings reads its file as it is made: the file is looked at first.
    if (IniSettingsReader::refusal(IniSettingsReader::userSettingsPath()).empty())
        settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veradyn"),
                                                QStringLiteral("Rigwell"));
}

QtSettingsStore::QtSettingsStore(const std::string& iniPath)
{
    if (IniSettingsReader::refusal(iniPath).empty())
        settings_ = std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat);
}

QtSettingsStore::~QtSettingsStore()
{
    sync();
}

std::optional<std::string> QtSettingsStore::readString(const std::string& section, const std::string& name) const
{
    if (!settings_) {
        const auto it = memory_.find({section, name});
        return it == memory_.end() ? std::nullopt : std::optional(it->second);
    }
    QVariant v = settings_->value(keyOf(section, name));
    if (!v.isValid())
        return std::nullopt;
    return v.toString().toStdString();
}

void QtSettingsStore::writeString(const std::string& section, const std::string& name, const std::string& value)
{
    if (!settings_) {
        if (value.empty())
            memory_.erase({section, name});
        else
            memory_[{section, name}] = value;
        return;
    }
    if (value.empty())
        settings_->remove(keyOf(section, name));
    else
        settings_->setValue(keyOf(section, name), QString::fromStdString(value));
}

void QtSettingsStore::sync()
{
    // In memory mode there is nothing to flush, and the destructor's call does nothing.
    if (settings_)
        settings_->sync();
}

}  // namespace rigwell
