#include "core/study/JapaneseReading.h"

#include <QDir>
#include <QLibrary>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// libmecab's C interface (mecab.h), declared here so that the program neither needs the
// header to build nor the library to run.
using MecabNew2 = void* (*)(const char* arguments);
using MecabSparseToStr = const char* (*)(void* tagger, const char* text);
using MecabDestroy = void (*)(void* tagger);

constexpr char kIpadic[] = "/var/lib/mecab/dic/ipadic-utf8";
// One word a line: surface, reading and pronunciation (the IPA dictionary's fields 8 and 9);
// a word the dictionary does not know has neither.
constexpr char kWordArguments[] = "-d /var/lib/mecab/dic/ipadic-utf8 --node-format=%m\\t%f[7]\\t%f[8]\\n "
                                  "--unk-format=%m\\t\\t\\n --eos-format=EOS\\n";
// Without the IPA dictionary: Debian's default one, whose own "yomi" output is taken as it is.
constexpr char kYomiArguments[] = "-Oyomi";

struct Word
{
    QString surface;
    QString reading;
    QString pronunciation;
};

bool isNumber(const QString& text)
{
    static const QRegularExpression number(u"^[0-9０-９,，.．一二三四五六七八九十百千万]+$"_s);
    return number.match(text).hasMatch();
}

// 1つ … 9つ: the dictionary reads the digit apart from the counter ("イチツ").
QString countingWord(const Word& digit, const Word& next)
{
    static const std::array<const char16_t*, 9> kWords = {
        u"ヒトツ", u"フタツ", u"ミッツ", u"ヨッツ", u"イツツ", u"ムッツ", u"ナナツ", u"ヤッツ", u"ココノツ"};
    if (digit.surface.size() != 1 || next.surface != u"つ"_s)
        return {};
    const int value = digit.surface.front().digitValue();
    return value >= 1 && value <= 9 ? QString::fromUtf16(kWords[static_cast<std::size_t>(value - 1)]) : QString();
}

// Readings the IPA dictionary gets wrong in the common phrases of a vocabulary course: "〜の後で"
// is アト, not ノチ; "〜の間に" アイダ, not マ; 日 standing alone ヒ; 月 after a number ガツ.
QString contextReading(const Word& word, const Word* before)
{
    const bool afterNo = before && before->surface == u"の"_s;
    const bool afterNumber = before && isNumber(before->surface);
    if (word.surface == u"後"_s && word.reading == u"ノチ"_s && afterNo)
        return u"アト"_s;
    if (word.surface == u"間"_s && word.reading == u"マ"_s && afterNo)
        return u"アイダ"_s;
    if (word.surface == u"日"_s && word.reading == u"ニチ"_s && !afterNumber)
        return u"ヒ"_s;
    if (word.surface == u"月"_s && word.reading == u"ツキ"_s && afterNumber)
        return u"ガツ"_s;
    return {};
}

// The words as spoken: the pronunciation, where the particles は, へ and を are ワ, エ and オ,
// else the reading, else the spelling (numbers keep theirs: the voice reads digits itself).
QString spoken(const QList<Word>& words)
{
    QString text;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        const Word* before = i > 0 ? &words[i - 1] : nullptr;
        if (i + 1 < words.size() && !(before && isNumber(before->surface))) {
            if (const QString counted = countingWord(word, words[i + 1]); !counted.isEmpty()) {
                text += counted;
                ++i;
                continue;
            }
        }
        if (const QString corrected = contextReading(word, before); !corrected.isEmpty())
            text += corrected;
        else if (isNumber(word.surface) || (word.pronunciation.isEmpty() && word.reading.isEmpty()))
            text += word.surface;
        else if (!word.pronunciation.isEmpty() && word.pronunciation != u"*"_s)
            text += word.pronunciation;
        else if (!word.reading.isEmpty() && word.reading != u"*"_s)
            text += word.reading;
        else
            text += word.surface;
    }
    // The dictionary writes を's sound as ヲ; spoken it is オ.
    return text.replace(u'ヲ', u'オ');
}

QList<Word> words(const QString& parsed)
{
    QList<Word> list;
    for (const QString& line : parsed.split(u'\n', Qt::SkipEmptyParts)) {
        if (line == u"EOS"_s)
            continue;
        const QStringList fields = line.split(u'\t');
        list.append({fields.value(0), fields.value(1), fields.value(2)});
    }
    return list;
}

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
    if (QDir(QString::fromLatin1(kIpadic)).exists()) {
        m_tagger = create(kWordArguments);
        m_words = m_tagger != nullptr;
    }
    if (!m_tagger)
        m_tagger = create(kYomiArguments);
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
        QString read = m_words ? spoken(words(QString::fromUtf8(parsed))) : QString::fromUtf8(parsed);
        while (read.endsWith(u'\n'))
            read.chop(1);
        if (!read.isEmpty())
            line = read;
    }
    return lines.join(u'\n');
}
