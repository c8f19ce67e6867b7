#pragma once

#include "core/platform/RegboxClient.h"
#include "Regbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QString>

#include <algorithm>
#include <array>

// The real library, loaded by file name from the programs' folder as the programs do, with its
// exports looked up by their plain names. Stays loaded for the test's lifetime.
class RegboxLibrary
{
public:
    RegboxLibrary()
        : m_library(QDir(QCoreApplication::applicationDirPath()).filePath(RegboxClient::libraryFileName()))
    {
        if (m_library.load()) {
            sRead = resolve<decltype(&RegistrySReadW)>("RegistrySReadW");
            sWrite = resolve<decltype(&RegistrySWriteW)>("RegistrySWriteW");
            remove = resolve<decltype(&RegistryDeleteW)>("RegistryDeleteW");
            nRead = resolve<decltype(&RegistryNReadW)>("RegistryNReadW");
            nWrite = resolve<decltype(&RegistryNWriteW)>("RegistryNWriteW");
            grant = resolve<decltype(&AddAccessRightsW)>("AddAccessRightsW");
            fileVersion = resolve<decltype(&DllFileVersion)>("DllFileVersion");
        }
    }

    bool isComplete() const { return sRead && sWrite && remove && nRead && nWrite && grant && fileVersion; }
    QString fileName() const { return m_library.fileName(); }
    QString errorString() const { return m_library.errorString(); }

    decltype(&RegistrySReadW) sRead = nullptr;
    decltype(&RegistrySWriteW) sWrite = nullptr;
    decltype(&RegistryDeleteW) remove = nullptr;
    decltype(&RegistryNReadW) nRead = nullptr;
    decltype(&RegistryNWriteW) nWrite = nullptr;
    decltype(&AddAccessRightsW) grant = nullptr;
    decltype(&DllFileVersion) fileVersion = nullptr;

private:
    template <typename Fn> Fn resolve(const char* name) { return reinterpret_cast<Fn>(m_library.resolve(name)); }

    QLibrary m_library;
};

inline const char16_t* utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// A caller buffer of exactly the documented 256 units, followed by guard units that a write past
// its end would change. Starts filled with 'x', so that a missing terminator shows.
class GuardedBuffer
{
public:
    static constexpr int kUnits = kRegboxBufferUnits;
    static constexpr int kGuardUnits = 64;
    static constexpr char16_t kFill = u'x';
    static constexpr char16_t kGuard = 0xBEEF;

    GuardedBuffer()
    {
        std::fill(m_units.begin(), m_units.begin() + kUnits, kFill);
        std::fill(m_units.begin() + kUnits, m_units.end(), kGuard);
    }

    char16_t* data() { return m_units.data(); }
    bool untouched() const
    {
        return std::all_of(m_units.begin(), m_units.begin() + kUnits, [](char16_t unit) { return unit == kFill; });
    }
    bool guardIntact() const
    {
        return std::all_of(m_units.begin() + kUnits, m_units.end(), [](char16_t unit) { return unit == kGuard; });
    }
    // The text up to the first NUL, or "<unterminated>" when the buffer holds none.
    QString text() const
    {
        const auto nul = std::find(m_units.begin(), m_units.begin() + kUnits, u'\0');
        if (nul == m_units.begin() + kUnits)
            return QStringLiteral("<unterminated>");
        return QString::fromUtf16(m_units.data(), nul - m_units.begin());
    }

private:
    std::array<char16_t, kUnits + kGuardUnits> m_units;
};
