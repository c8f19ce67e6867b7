#include "RegistryKey.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace regbox {

namespace {

struct StorePath
{
    QSettings::Scope scope;
    QString organization;
    QString application;
    QString group;
};

std::optional<QSettings::Scope> scopeOf(std::int64_t root)
{
    switch (root) {
    case 3:
        return QSettings::UserScope;
    case 4:
        return QSettings::SystemScope;
    default:
        return std::nullopt;
    }
}

// A name the store can hold as one part: "/" would split it, and organisation and application
// name files, so "." and ".." must not lead out of the settings folder.
bool isPlainPart(const QString& part)
{
    return !part.isEmpty() && !part.contains(u'/') && part != kKeyMark;
}

std::optional<StorePath> storePathOf(QSettings::Scope scope, const QString& keyPath)
{
    const QStringList parts = keyPath.split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() < 3 || parts.front().compare(u"Software"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    for (const QString& part : parts) {
        if (!isPlainPart(part))
            return std::nullopt;
    }
    for (const QString& name : {parts.at(1), parts.at(2)}) {
        if (name == u"."_s || name == u".."_s)
            return std::nullopt;
    }
    return StorePath{scope, parts.at(1), parts.at(2), parts.mid(3).join(u'/')};
}

std::unique_ptr<QSettings> settingsFor(const StorePath& path)
{
    auto settings = std::make_unique<QSettings>(
        QSettings::NativeFormat, path.scope, path.organization, path.application);
    // The user's and the machine's keys are separate trees, as in the registry.
    settings->setFallbacksEnabled(false);
    return settings;
}

// The library's own read buffer holds 256 UTF-16 units, the NUL included.
constexpr qsizetype kReadBufferUnits = 256;

} // namespace

RegistryKey::RegistryKey(std::unique_ptr<QSettings> settings, QString group)
    : m_settings(std::move(settings))
    , m_group(std::move(group))
{
}

RegistryKey RegistryKey::open(std::int64_t root, const QString& keyPath)
{
    const auto scope = scopeOf(root);
    if (!scope)
        return RegistryKey(kErrorInvalidHandle);
    const auto path = storePathOf(*scope, keyPath);
    if (!path)
        return RegistryKey(kErrorFileNotFound);
    RegistryKey key(settingsFor(*path), path->group);
    if (key.m_settings->status() == QSettings::AccessError)
        return RegistryKey(kErrorAccessDenied);
    if (!key.groupExists(key.m_group))
        return RegistryKey(kErrorFileNotFound);
    return key;
}

RegistryKey RegistryKey::create(std::int64_t root, const QString& keyPath)
{
    const auto scope = scopeOf(root);
    if (!scope)
        return RegistryKey(kErrorInvalidHandle);
    const auto path = storePathOf(*scope, keyPath);
    if (!path)
        return RegistryKey(kErrorAccessDenied);
    RegistryKey key(settingsFor(*path), path->group);
    // Refused before any change: a change that cannot be written would otherwise stay visible to
    // the process through Qt's shared cache of settings files.
    if (!key.m_settings->isWritable())
        return RegistryKey(kErrorAccessDenied);
    return key;
}

QString RegistryKey::settingsKey(const QString& name) const
{
    return m_group.isEmpty() ? name : m_group + u'/' + name;
}

bool RegistryKey::groupExists(const QString& group) const
{
    // A key exists while it holds a value or a subkey; the store has no empty groups.
    if (group.isEmpty())
        return !m_settings->allKeys().isEmpty();
    m_settings->beginGroup(group);
    const bool exists = !m_settings->childKeys().isEmpty() || !m_settings->childGroups().isEmpty();
    m_settings->endGroup();
    return exists;
}

std::int32_t RegistryKey::commit()
{
    // Written at once, so that the other program sees it.
    m_settings->sync();
    return m_settings->status() == QSettings::AccessError ? kErrorAccessDenied : kErrorSuccess;
}

std::int32_t RegistryKey::readString(const QString& valueName, QString& text) const
{
    text.clear();
    if (!isPlainPart(valueName))
        return kErrorFileNotFound;
    const QString key = settingsKey(valueName);
    if (!m_settings->contains(key))
        return kErrorFileNotFound;
    const QString value = m_settings->value(key).toString();
    if (value.size() + 1 > kReadBufferUnits)
        return kErrorMoreData;
    text = value;
    return kErrorSuccess;
}

std::int32_t RegistryKey::writeString(const QString& valueName, const QString& text)
{
    if (!isPlainPart(valueName))
        return kErrorAccessDenied;
    // A null QString would be stored as an invalid value; an empty text is an empty string.
    m_settings->setValue(settingsKey(valueName), text.isNull() ? u""_s : text);
    return commit();
}

std::int32_t RegistryKey::deleteValue(const QString& valueName)
{
    if (!isPlainPart(valueName))
        return kErrorFileNotFound;
    const QString key = settingsKey(valueName);
    if (!m_settings->contains(key))
        return kErrorFileNotFound;
    if (!m_settings->isWritable())
        return kErrorAccessDenied;
    // QSettings::remove(key) also takes everything below key, which is a subkey of the same name:
    // put that back, so that only the value goes.
    m_settings->beginGroup(key);
    QList<std::pair<QString, QVariant>> subkeyValues;
    const QStringList below = m_settings->allKeys();
    for (const QString& name : below)
        subkeyValues.append({key + u'/' + name, m_settings->value(name)});
    m_settings->endGroup();
    m_settings->remove(key);
    for (const auto& [name, value] : subkeyValues)
        m_settings->setValue(name, value);
    keepKey(m_group);
    return commit();
}

void RegistryKey::keepKey(const QString& group)
{
    // A registry key outlives its last value and its last subkey.
    if (!groupExists(group))
        m_settings->setValue(group.isEmpty() ? kKeyMark : group + u'/' + kKeyMark, QString());
}

bool RegistryKey::hasSubkeys(const QString& group) const
{
    if (group.isEmpty())
        return !m_settings->childGroups().isEmpty();
    m_settings->beginGroup(group);
    const bool nested = !m_settings->childGroups().isEmpty();
    m_settings->endGroup();
    return nested;
}

std::int32_t RegistryKey::deleteSubkey(const QString& subkeyPath)
{
    QString group = m_group;
    const QStringList parts = subkeyPath.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!isPlainPart(part))
            return kErrorFileNotFound;
        group = group.isEmpty() ? part : group + u'/' + part;
    }
    if (!groupExists(group))
        return kErrorFileNotFound;
    if (hasSubkeys(group) || !m_settings->isWritable())
        return kErrorAccessDenied;
    // Value by value: removing the group's own name would also take a value of that name.
    if (!group.isEmpty())
        m_settings->beginGroup(group);
    const QStringList values = m_settings->childKeys();
    for (const QString& value : values)
        m_settings->remove(value);
    if (!group.isEmpty())
        m_settings->endGroup();
    keepKey(m_group);
    return commit();
}

} // namespace regbox
