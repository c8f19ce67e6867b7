/*
 * Finds the ELF file behind a loaded module's name and reads two version strings from a note
 * inside it. DllFileVersion resolves the name to a path with loadedModuleFile and passes the path
 * to readVersionRecord, which checks the identification bytes and picks the 32- or 64-bit layout.
 * From there readNotes walks the program headers, findInNotes the notes of one segment and
 * parseDescriptor the strings of the matching note. A failed check or read becomes an empty
 * optional, which the export reports as 0.
 */
#include "ModuleVersion.h"

#include "Regbox.h"
#include "RegboxBuffers.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <elf.h>
#include <link.h>

#include <cstring>
#include <type_traits>

namespace regbox {

namespace {

// sizeof counts the closing NUL, so the owner is 7 bytes long; the name size in an ELF note counts
// it too.
constexpr char kNoteOwner[] = "Tessel";
constexpr std::uint32_t kVersionNoteType = 1;
// Notes are small; a segment larger than this is not read.
constexpr qint64 kMaxNoteSegment = 1 << 20;

template <typename T> bool readAt(QFile& file, qint64 offset, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return file.seek(offset) && file.read(reinterpret_cast<char*>(&value), sizeof value) == sizeof value;
}

// Rounds up by division, so alignment must not be zero: 7 with alignment 4 gives (7 + 3) / 4 * 4 =
// 8.
std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// "name\0value\0name\0value\0..." of the note's descriptor.
VersionRecord parseDescriptor(const QByteArray& descriptor)
{
    VersionRecord record;
    QList<QByteArray> strings;
    qsizetype start = 0;
    while (start < descriptor.size()) {
        const qsizetype end = descriptor.indexOf('\0', start);
        if (end < 0)
            break; // an unterminated tail is not trusted
        // Empty strings are kept, since dropping one would shift the later names and values
        // against each other.
        strings.append(descriptor.mid(start, end - start));
        start = end + 1;
    }
    // A last name without a value is ignored; if a name occurs twice, the later value wins.
    for (qsizetype i = 0; i + 1 < strings.size(); i += 2) {
        const QString value = QString::fromUtf8(strings.at(i + 1));
        if (strings.at(i) == "ProductVersion")
            record.productVersion = value;
        else if (strings.at(i) == "FileVersion")
            record.fileVersion = value;
    }
    return record;
}

std::optional<VersionRecord> findInNotes(const QByteArray& notes, std::uint64_t alignment)
{
    std::uint64_t offset = 0;
    // The sizes in a note are 32-bit, so sums made in 64 bits cannot wrap round and slip past the
    // bounds check.
    const std::uint64_t size = static_cast<std::uint64_t>(notes.size());
    while (offset + 12 <= size) {
        // Field by field: GCC 12 at -O3 takes one 12-byte memcpy here for a read of Qt's one-byte
        // empty buffer (-Warray-bounds), which an empty array never reaches.
        std::uint32_t header[3];
        for (std::size_t i = 0; i < 3; ++i)
            header[i] = qFromUnaligned<std::uint32_t>(notes.constData() + offset + 4 * i);
        const std::uint64_t nameStart = offset + 12;
        const std::uint64_t descStart = nameStart + alignUp(header[0], alignment);
        const std::uint64_t next = descStart + alignUp(header[1], alignment);
        // The descriptor's unpadded size is tested, so a last note without its padding still
        // counts; next then lies past size and ends the loop.
        if (descStart > size || descStart + header[1] > size)
            return std::nullopt;
        if (header[2] == kVersionNoteType && header[0] == sizeof kNoteOwner
            && std::memcmp(notes.constData() + nameStart, kNoteOwner, sizeof kNoteOwner) == 0)
            return parseDescriptor(notes.mid(static_cast<qsizetype>(descStart), header[1]));
        offset = next;
    }
    return std::nullopt;
}

template <typename Ehdr, typename Phdr> std::optional<VersionRecord> readNotes(QFile& file)
{
    Ehdr header{};
    // The loop below steps by sizeof(Phdr), which is right only if the file's own entry size is
    // the same.
    if (!readAt(file, 0, header) || header.e_phentsize != sizeof(Phdr))
        return std::nullopt;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr segment{};
        // An unreadable program header ends the search, whereas an unsuitable segment is merely
        // skipped.
        if (!readAt(file, static_cast<qint64>(header.e_phoff + i * sizeof(Phdr)), segment))
            return std::nullopt;
        if (segment.p_type != PT_NOTE || segment.p_filesz > kMaxNoteSegment)
            continue;
        if (!file.seek(static_cast<qint64>(segment.p_offset)))
            continue;
        const QByteArray notes = file.read(static_cast<qint64>(segment.p_filesz));
        if (notes.size() != static_cast<qsizetype>(segment.p_filesz))
            continue;
        if (auto record = findInNotes(notes, segment.p_align == 8 ? 8 : 4))
            return record;
    }
    return std::nullopt;
}

struct ModuleSearch
{
    QString wanted;
    QString wantedCanonical;
    QString found;
};

int matchModule(dl_phdr_info* info, std::size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0; // the program itself, which is the fallback anyway
    const QString path = QFile::decodeName(info->dlpi_name);
    const QFileInfo module(path);
    // canonicalFilePath() is empty for a file that does not exist; without the isEmpty test two
    // such files would count as equal.
    if (path == search->wanted || module.fileName() == search->wanted
        || (!search->wantedCanonical.isEmpty() && module.canonicalFilePath() == search->wantedCanonical)) {
        search->found = path;
        // A non-zero result stops dl_iterate_phdr, so the first match stands.
        return 1;
    }
    return 0;
}

} // namespace

std::optional<VersionRecord> readVersionRecord(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    unsigned char ident[EI_NIDENT] = {};
    if (file.read(reinterpret_cast<char*>(ident), EI_NIDENT) != EI_NIDENT || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    // The header fields are used without byte swapping, so a file of the other byte order is
    // refused here.
    if (ident[EI_DATA] != (littleEndian ? ELFDATA2LSB : ELFDATA2MSB))
        return std::nullopt;
    switch (ident[EI_CLASS]) {
    case ELFCLASS64:
        return readNotes<Elf64_Ehdr, Elf64_Phdr>(file);
    case ELFCLASS32:
        return readNotes<Elf32_Ehdr, Elf32_Phdr>(file);
    default:
        return std::nullopt;
    }
}

QString loadedModuleFile(const QString& name)
{
    if (!name.isEmpty()) {
        // The canonical path resolves symbolic links, so a link's path also finds the module
        // loaded from its target.
        ModuleSearch search{name, QFileInfo(name).canonicalFilePath(), {}};
        dl_iterate_phdr(matchModule, &search);
        if (!search.found.isEmpty())
            return search.found;
    }
    return QStringLiteral("/proc/self/exe");
}

} // namespace regbox

REGBOX_API std::int32_t DllFileVersion(const char16_t* moduleName, char16_t* productVersion, char16_t* fileVersion)
{
    const auto record = regbox::readVersionRecord(regbox::loadedModuleFile(regbox::fromCaller(moduleName)));
    if (!record)
        return 0;
    if (record->productVersion)
        regbox::copyToCaller(*record->productVersion, productVersion);
    if (record->fileVersion)
        regbox::copyToCaller(*record->fileVersion, fileVersion);
    return 1;
}
