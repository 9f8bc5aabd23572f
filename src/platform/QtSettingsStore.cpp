/*
 * Maps section and name pairs onto keys of one QSettings object in INI format. Reads and writes
 * both go through that object, which may hold changes in memory until they are synced to the file.
 */
#include "platform/QtSettingsStore.h"

#include <QSettings>
#include <QString>

namespace rigwell {

namespace {

QString keyOf(const std::string& section, const std::string& name)
{
    // QSettings takes the part before the slash as the INI group: section "A" and name "B" give
    // "A/B", stored as B under [A].
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veradyn"),
                                            QStringLiteral("Rigwell")))
{
}

QtSettingsStore::QtSettingsStore(const std::string& iniPath)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat))
{
}

QtSettingsStore::~QtSettingsStore()
{
    settings_->sync();
}

std::optional<std::string> QtSettingsStore::readString(const std::string& section, const std::string& name) const
{
    QVariant v = settings_->value(keyOf(section, name));
    // An invalid variant means the key is absent.
    if (!v.isValid())
        return std::nullopt;
    return v.toString().toStdString();
}

void QtSettingsStore::writeString(const std::string& section, const std::string& name, const std::string& value)
{
    if (value.empty())
        settings_->remove(keyOf(section, name));
    else
        settings_->setValue(keyOf(section, name), QString::fromStdString(value));
}

void QtSettingsStore::sync()
{
    settings_->sync();
}

}  // namespace rigwell
