#include "core/study/JapaneseReading.h"

#include <QDir>
#include <QLibrary>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// libmecab's C interface (mecab.h), declared here so that the program neither needs the
// header to build nor the library to run.
using MecabNew2 = void* (*)(const char* arguments);
using MecabSparseToStr = const char* (*)(void* tagger, const char* text);
using MecabDestroy = void (*)(void* tagger);

// The IPA dictionary's "yomi" output gives each word's katakana reading. Debian's default
// dictionary may be another one without that output, so the IPA one is asked for first.
const char* const kArguments[] = {
    "-Oyomi -d /var/lib/mecab/dic/ipadic-utf8",
    "-Oyomi",
};

} // namespace

struct JapaneseReading::Library
{
    QLibrary file{u"mecab"_s, 2};
    MecabSparseToStr parse = nullptr;
    MecabDestroy destroy = nullptr;
};

JapaneseReading::JapaneseReading()
    : m_library(std::make_unique<Library>())
{
    auto create = reinterpret_cast<MecabNew2>(m_library->file.resolve("mecab_new2"));
    m_library->parse = reinterpret_cast<MecabSparseToStr>(m_library->file.resolve("mecab_sparse_tostr"));
    m_library->destroy = reinterpret_cast<MecabDestroy>(m_library->file.resolve("mecab_destroy"));
    if (!create || !m_library->parse || !m_library->destroy)
        return;
    for (const char* arguments : kArguments) {
        if (const char* dictionary = std::strchr(arguments, '/');
            dictionary && !QDir(QString::fromLatin1(dictionary)).exists())
            continue;
        m_tagger = create(arguments);
        if (m_tagger)
            return;
    }
}

JapaneseReading::~JapaneseReading()
{
    if (m_tagger)
        m_library->destroy(m_tagger);
}

QString JapaneseReading::reading(const QString& text) const
{
    if (!m_tagger)
        return text;
    // MeCab reads one sentence per call and drops line breaks: each line goes on its own.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineBreak);
    for (QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const char* parsed = m_library->parse(m_tagger, line.toUtf8().constData());
        if (!parsed)
            continue;
        QString read = QString::fromUtf8(parsed);
        while (read.endsWith(u'\n'))
            read.chop(1);
        if (!read.isEmpty())
            line = read;
    }
    return lines.join(u'\n');
}
