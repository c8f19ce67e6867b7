#include "core/authoring/VocabularyImport.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Example texts as the loader gives them: every line break CR LF, a lone CR kept.
QString withCrLf(const QString& text)
{
    if (!text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' && (i == 0 || text.at(i - 1) != u'\r'))
            out += u'\r';
        out += c;
    }
    return out;
}

// ---- KVTML ----

struct Identifier
{
    QString id;
    QString locale;
    QString name;
};

struct Translation
{
    QString text;
    QString comment;
    QString example;
    QString paraphrase;
};

// An entry's translations by translation id; few per entry, so a short list beats a hash.
struct Entry
{
    QVarLengthArray<std::pair<QString, Translation>, 3> translations;

    Translation& operator[](const QString& id)
    {
        for (auto& [key, t] : translations)
            if (key == id)
                return t;
        translations.append({id, Translation{}});
        return translations.back().second;
    }
    bool contains(const QString& id) const
    {
        for (const auto& [key, t] : translations)
            if (key == id)
                return true;
        return false;
    }
    Translation value(const QString& id) const
    {
        for (const auto& [key, t] : translations)
            if (key == id)
                return t;
        return {};
    }
};

TableError xmlError(const QXmlStreamReader& xml, const QString& what)
{
    return TableError{static_cast<int>(xml.lineNumber()), what};
}

// The text of the element the reader stands on, its child elements' text included.
QString elementText(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

void readTranslation(QXmlStreamReader& xml, Translation& t)
{
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1StringView("text"))
            t.text = elementText(xml);
        else if (name == QLatin1StringView("comment"))
            t.comment = elementText(xml);
        else if (name == QLatin1StringView("example"))
            t.example = elementText(xml);
        else if (name == QLatin1StringView("paraphrase"))
            t.paraphrase = elementText(xml);
        else
            xml.skipCurrentElement(); // conjugations, grades, pronunciation, ...
    }
}

void readEntry(QXmlStreamReader& xml, Entry& entry)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1StringView("translation")) {
            const QString id = xml.attributes().value(u"id"_s).toString();
            readTranslation(xml, entry[id]);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readIdentifiers(QXmlStreamReader& xml, QList<Identifier>& identifiers)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1StringView("identifier")) {
            xml.skipCurrentElement();
            continue;
        }
        Identifier identifier;
        identifier.id = xml.attributes().value(u"id"_s).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1StringView("locale"))
                identifier.locale = elementText(xml);
            else if (xml.name() == QLatin1StringView("name"))
                identifier.name = elementText(xml);
            else
                xml.skipCurrentElement();
        }
        identifiers.append(identifier);
    }
}

// The identifier a language choice names, or -1.
qsizetype findLanguage(const QList<Identifier>& identifiers, const QString& choice)
{
    for (qsizetype i = 0; i < identifiers.size(); ++i) {
        const Identifier& id = identifiers.at(i);
        if (id.id == choice || (!id.locale.isEmpty() && id.locale.compare(choice, Qt::CaseInsensitive) == 0)
            || (!id.name.isEmpty() && id.name.compare(choice, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

QString languageList(const QList<Identifier>& identifiers)
{
    QStringList names;
    for (const Identifier& id : identifiers)
        names.append(id.locale.isEmpty() ? (id.name.isEmpty() ? id.id : id.name) : id.locale);
    return names.join(u", "_s);
}

// ---- Anki ----

struct AnkiHeader
{
    QChar separator = u'\t';
    bool html = true; // Anki's export default
};

std::optional<QChar> separatorNamed(const QString& value)
{
    static const QHash<QString, QChar> names = {
        {u"tab"_s, u'\t'},
        {u"comma"_s, u','},
        {u"semicolon"_s, u';'},
        {u"pipe"_s, u'|'},
        {u"space"_s, u' '},
        {u"colon"_s, u':'},
    };
    const QString key = value.trimmed().toLower();
    if (names.contains(key))
        return names.value(key);
    if (value.size() == 1)
        return value.front();
    return std::nullopt;
}

} // namespace

namespace {

std::optional<TableError> parseKvtml(const QByteArray& bytes, const KvtmlChoice& choice, KvtmlDocument& out);

} // namespace

std::optional<TableError> importKvtml(QByteArrayView xmlBytes, const KvtmlChoice& choice, KvtmlDocument& out)
{
    const QByteArray bytes = QByteArray::fromRawData(xmlBytes.data(), xmlBytes.size());
    const std::optional<TableError> error = parseKvtml(bytes, choice, out);
    if (!error || !QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter))
        return error;
    // Word lists saved in ISO-8859-1 under a UTF-8 declaration are common among older files:
    // read such a file as ISO-8859-1 and say so.
    QString text = QString::fromLatin1(bytes);
    static const QRegularExpression declaration(u"^<\\?xml[^>]*\\?>"_s);
    text.remove(declaration);
    const std::optional<TableError> again = parseKvtml(text.toUtf8(), choice, out);
    if (again)
        return error;
    out.readAsLatin1 = true;
    return std::nullopt;
}

namespace {

// Inside a comment or a CDATA section that starts at or after from.
bool insideCommentOrCdata(const QByteArray& bytes, qsizetype from, qsizetype at)
{
    const auto inside = [&](const char* open, const char* close) {
        const qsizetype o = bytes.lastIndexOf(open, at);
        return o >= from && bytes.lastIndexOf(close, at) < o;
    };
    return inside("<!--", "-->") || inside("<![CDATA[", "]]>");
}

// Large KVTML files spend most of their time in the XML reader: their entries are read in slices
// on several threads. Only for the plain case (UTF-8, no entity declarations, <entry> elements);
// false, with nothing to use, whenever a slice does not read cleanly, and the file is then read
// by one reader, which also gives any error its line.
bool parseInSlices(const QByteArray& bytes, QString& title, QList<Identifier>& identifiers, QList<Entry>& entries)
{
    const qsizetype entriesTag = bytes.indexOf("<entries");
    const qsizetype first = entriesTag < 0 ? -1 : bytes.indexOf("<entry", entriesTag + 8);
    const qsizetype end = bytes.lastIndexOf("</entries>");
    if (first < 0 || end < first)
        return false;
    const QByteArray head = bytes.left(first);
    if (head.contains("<!ENTITY") || insideCommentOrCdata(bytes, 0, first))
        return false;
    const qsizetype declarationEnd = head.startsWith("<?xml") ? head.indexOf("?>") : -1;
    if (declarationEnd > 0) {
        const QByteArray declaration = head.left(declarationEnd).toLower();
        if (declaration.contains("encoding") && !declaration.contains("utf-8"))
            return false;
    }

    // The information and the identifiers, from the head closed off.
    QXmlStreamReader xml(head + "</entries></kvtml>");
    if (!xml.readNextStartElement() || xml.name() != QLatin1StringView("kvtml"))
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1StringView("information")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1StringView("title"))
                    title = elementText(xml);
                else
                    xml.skipCurrentElement();
            }
        } else if (xml.name() == QLatin1StringView("identifiers")) {
            readIdentifiers(xml, identifiers);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError() || identifiers.isEmpty())
        return false;

    // Slices end after an </entry> that is markup, not text of a comment or CDATA section.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    QList<qsizetype> cuts{first};
    for (int k = 1; k < threads; ++k) {
        qsizetype c = bytes.indexOf("</entry>", std::max(first + (end - first) * k / threads, cuts.last()));
        while (c >= 0 && c < end && insideCommentOrCdata(bytes, first, c))
            c = bytes.indexOf("</entry>", c + 1);
        if (c < 0 || c >= end)
            break;
        cuts.append(c + 8);
    }
    cuts.append(end);
    const qsizetype slices = cuts.size() - 1;
    QList<QList<Entry>> parts(slices);
    std::vector<char> failed(static_cast<std::size_t>(slices), 0);
    {
        std::vector<std::jthread> workers;
        for (qsizetype i = 0; i < slices; ++i) {
            workers.emplace_back([&, i] {
                QXmlStreamReader slice("<?xml version=\"1.0\" encoding=\"UTF-8\"?><s>"
                                       + bytes.mid(cuts.at(i), cuts.at(i + 1) - cuts.at(i)) + "</s>");
                slice.readNextStartElement();
                while (slice.readNextStartElement()) {
                    if (slice.name() == QLatin1StringView("entry")) {
                        parts[i].append(Entry());
                        readEntry(slice, parts[i].last());
                    } else {
                        slice.skipCurrentElement();
                    }
                }
                failed[static_cast<std::size_t>(i)] = slice.hasError();
            });
        }
    }
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        return false;
    for (QList<Entry>& part : parts)
        entries.append(std::move(part));
    return true;
}

std::optional<TableError> parseKvtml(const QByteArray& bytes, const KvtmlChoice& choice, KvtmlDocument& out)
{
    out = {};
    QList<Identifier> identifiers;
    QList<Entry> entries;
    bool kvtml1 = false;
    constexpr qsizetype kSliceFrom = 1 << 20;
    const bool sliced = bytes.size() >= kSliceFrom && parseInSlices(bytes, out.title, identifiers, entries);
    if (!sliced) {
        out.title.clear();
        identifiers.clear();
        entries.clear();
    }
    QXmlStreamReader xml(sliced ? QByteArray("<kvtml/>") : bytes);
    if (!xml.readNextStartElement() || xml.name() != QLatin1StringView("kvtml"))
        return xmlError(xml, xml.hasError() ? u"not a KVTML file: "_s + xml.errorString()
                                            : u"not a KVTML file: the document element is not <kvtml>"_s);
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1StringView("information")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1StringView("title"))
                    out.title = elementText(xml);
                else
                    xml.skipCurrentElement();
            }
        } else if (name == QLatin1StringView("identifiers")) {
            readIdentifiers(xml, identifiers);
        } else if (name == QLatin1StringView("entries")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1StringView("entry")) {
                    entries.append(Entry());
                    readEntry(xml, entries.last());
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else if (name == QLatin1StringView("e")) {
            // The older KVTML 1: <e><o>word</o><t>translation</t>...</e>, the first <t> the meaning.
            Entry entry;
            while (xml.readNextStartElement()) {
                const QString tag = xml.name().toString();
                if ((tag == u"o"_s || tag == u"t"_s) && !entry.contains(tag))
                    entry[tag].text = elementText(xml);
                else
                    xml.skipCurrentElement();
            }
            entries.append(entry);
            kvtml1 = true;
        } else {
            xml.skipCurrentElement(); // lessons, word types, leitner boxes, ...
        }
    }
    if (kvtml1 && identifiers.isEmpty())
        identifiers = {Identifier{u"o"_s, {}, u"original"_s}, Identifier{u"t"_s, {}, u"translation"_s}};
    if (xml.hasError())
        return xmlError(xml, u"not a well-formed KVTML file: "_s + xml.errorString());
    if (identifiers.isEmpty())
        return TableError{0, u"the file names no language (no <identifier>)"_s};

    const auto pick = [&](const QString& wanted, qsizetype fallback, qsizetype& index) -> std::optional<TableError> {
        if (wanted.isEmpty()) {
            index = fallback < identifiers.size() ? fallback : -1;
            return std::nullopt;
        }
        index = findLanguage(identifiers, wanted);
        if (index < 0)
            return TableError{
                0, u"the file has no language \"%1\" (it has: %2)"_s.arg(wanted, languageList(identifiers))};
        return std::nullopt;
    };
    qsizetype wordIndex = -1;
    qsizetype meaningIndex = -1;
    if (auto error = pick(choice.wordLanguage, 0, wordIndex))
        return error;
    if (auto error = pick(choice.meaningLanguage, wordIndex == 0 ? 1 : 0, meaningIndex))
        return error;
    if (wordIndex == meaningIndex && !choice.meaningLanguage.isEmpty())
        return TableError{0, u"the word and the meaning are the same language"_s};
    // One language only: the comment explains the word.
    const bool commentIsMeaning = meaningIndex < 0 || meaningIndex == wordIndex;
    const QString wordId = identifiers.at(wordIndex).id;
    const QString meaningId = commentIsMeaning ? QString() : identifiers.at(meaningIndex).id;

    out.rows.reserve(entries.size());
    int position = 0;
    for (const Entry& entry : std::as_const(entries)) {
        ++position;
        const Translation word = entry.value(wordId);
        const Translation meaning = commentIsMeaning ? Translation{} : entry.value(meaningId);
        TableRow row;
        row.line = position;
        WordEntry& e = row.entry;
        e.number = position;
        e.word = word.text;
        e.meaning = commentIsMeaning ? word.comment : meaning.text;
        e.example = withCrLf(!word.example.isEmpty() ? word.example : word.paraphrase);
        QString translation = !meaning.example.isEmpty() ? meaning.example : meaning.paraphrase;
        if (translation.isEmpty() && !commentIsMeaning)
            translation = word.comment;
        e.exampleTranslation = withCrLf(translation);
        out.rows.append(row);
    }
    return std::nullopt;
}

} // namespace

QString plainTextOfAnkiField(const QString& html)
{
    static const QRegularExpression lineBreaks(
        u"<\\s*br\\s*/?\\s*>|<\\s*/\\s*(div|p|li)\\s*>"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(u"<[^>]*>"_s);
    static const QRegularExpression sounds(u"\\[sound:[^\\]]*\\]"_s);
    QString text = html;
    text.replace(lineBreaks, u"\n"_s);
    text.remove(tags);
    text.remove(sounds);
    // Character references.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'&') {
            out += text.at(i);
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        if (semi < 0 || semi - i > 10) {
            out += text.at(i);
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        static const QHash<QString, QString> named = {
            {u"amp"_s, u"&"_s},
            {u"lt"_s, u"<"_s},
            {u"gt"_s, u">"_s},
            {u"quot"_s, u"\""_s},
            {u"apos"_s, u"'"_s},
            {u"nbsp"_s, u" "_s},
        };
        QString replacement;
        if (named.contains(name)) {
            replacement = named.value(name);
        } else if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = (name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X'))
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        }
        if (replacement.isNull()) {
            out += text.at(i);
            continue;
        }
        out += replacement;
        i = semi;
    }
    return out.trimmed();
}

std::optional<TableError> importAnkiText(QByteArrayView utf8, const AnkiChoice& choice, QList<TableRow>& rows)
{
    rows.clear();
    if (choice.wordField < 1 || choice.meaningField < 1)
        return TableError{0, u"field numbers start at 1"_s};
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    AnkiHeader header;
    qsizetype at = 0;
    int line = 1;
    // Header lines: "#key:value" before the first note.
    while (at < text.size() && text.at(at) == u'#') {
        const qsizetype end = text.indexOf(u'\n', at);
        const QString headerLine = text.mid(at, (end < 0 ? text.size() : end) - at).trimmed();
        const qsizetype colon = headerLine.indexOf(u':');
        if (colon > 0) {
            const QString key = headerLine.mid(1, colon - 1).trimmed().toLower();
            const QString value = headerLine.mid(colon + 1);
            if (key == u"separator"_s) {
                const auto separator = separatorNamed(value);
                if (!separator)
                    return TableError{line, u"unknown separator \"%1\""_s.arg(value)};
                header.separator = *separator;
            } else if (key == u"html"_s) {
                header.html = value.trimmed().compare(u"true"_s, Qt::CaseInsensitive) == 0;
            }
        }
        at = end < 0 ? text.size() : end + 1;
        ++line;
    }

    int position = 0;
    while (at < text.size()) {
        const int noteLine = line;
        QStringList fields;
        QString field;
        bool quoted = false;
        bool fieldStarted = false;
        bool atLineEnd = false;
        while (at < text.size() && !atLineEnd) {
            const QChar c = text.at(at);
            if (quoted) {
                if (c == u'"') {
                    if (at + 1 < text.size() && text.at(at + 1) == u'"') {
                        field += u'"';
                        at += 2;
                        continue;
                    }
                    quoted = false;
                } else {
                    if (c == u'\n')
                        ++line;
                    field += c;
                }
                ++at;
                continue;
            }
            if (c == u'"' && !fieldStarted) {
                quoted = true;
                fieldStarted = true;
            } else if (c == header.separator) {
                fields.append(field);
                field.clear();
                fieldStarted = false;
            } else if (c == u'\n') {
                atLineEnd = true;
                ++line;
            } else if (c != u'\r' || at + 1 >= text.size() || text.at(at + 1) != u'\n') {
                field += c;
                fieldStarted = true;
            }
            ++at;
        }
        if (quoted)
            return TableError{noteLine, u"a quoted field is not closed"_s};
        fields.append(field);
        if (fields.size() == 1 && fields.front().trimmed().isEmpty())
            continue; // an empty line
        ++position;
        const auto fieldText = [&](int number) {
            const QString raw = number <= fields.size() ? fields.at(number - 1) : QString();
            return header.html ? plainTextOfAnkiField(raw) : raw.trimmed();
        };
        if (choice.wordField > fields.size() || choice.meaningField > fields.size())
            return TableError{noteLine, u"the note has %1 fields; field %2 is asked for"_s.arg(fields.size())
                                            .arg(std::max(choice.wordField, choice.meaningField))};
        TableRow row;
        row.line = noteLine;
        row.entry.number = position;
        row.entry.word = fieldText(choice.wordField);
        row.entry.meaning = fieldText(choice.meaningField);
        rows.append(row);
    }
    return std::nullopt;
}
