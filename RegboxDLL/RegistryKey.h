#pragma once

#include <QSettings>
#include <QString>

#include <cstdint>
#include <memory>

namespace regbox {

// Windows error numbers, which the registry exports keep.
inline constexpr std::int32_t kErrorSuccess = 0;
inline constexpr std::int32_t kErrorFileNotFound = 2;
inline constexpr std::int32_t kErrorAccessDenied = 5;
inline constexpr std::int32_t kErrorInvalidHandle = 6;
inline constexpr std::int32_t kErrorMoreData = 234;

// The store has no empty groups, but the registry has empty keys (a key whose last value was
// deleted, one made by the study program's first reading of a learner's settings): such a key
// holds this one value, whose name (U+0001) no caller can pass. The study program marks the keys
// it makes with the same name.
inline const QString kKeyMark = QString(QChar(1));

// A registry key on the store the programs use for their own settings: under selector 3 (user)
// or 4 (machine), "Software\<Org>\<App>\<rest>" is the group <rest> of QSettings(Org, App) in the
// native format, with "/" between its parts. Each object opens the store afresh, so nothing is
// kept between calls of the library.
class RegistryKey
{
public:
    // An existing key; error() is 6 for a selector without a root, 2 when the key does not exist.
    static RegistryKey open(std::int64_t root, const QString& keyPath);
    // The key, missing keys of the path included; error() is 6 for a selector without a root,
    // 5 when the store cannot hold or write that path.
    static RegistryKey create(std::int64_t root, const QString& keyPath);

    std::int32_t error() const { return m_error; }

    // 0 and the text; 2 when missing; 234 (and no text) when it needs more than the library's
    // 256-unit read buffer.
    std::int32_t readString(const QString& valueName, QString& text) const;
    std::int32_t writeString(const QString& valueName, const QString& text);
    std::int32_t deleteValue(const QString& valueName);
    // Deletes a subkey that has values only; a subkey with subkeys of its own is refused with 5.
    std::int32_t deleteSubkey(const QString& subkeyPath);

private:
    explicit RegistryKey(std::int32_t error)
        : m_error(error)
    {
    }
    RegistryKey(std::unique_ptr<QSettings> settings, QString group);

    QString settingsKey(const QString& name) const;
    bool groupExists(const QString& group) const;
    bool hasSubkeys(const QString& group) const;
    // Marks group as an existing, empty key once nothing else is left in it.
    void keepKey(const QString& group);
    std::int32_t commit();

    std::int32_t m_error = kErrorSuccess;
    std::unique_ptr<QSettings> m_settings;
    QString m_group;
};

} // namespace regbox
