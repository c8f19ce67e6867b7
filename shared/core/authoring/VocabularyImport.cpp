/*
 * Reads the vocabulary lists of other trainers, KVTML and Anki's plain text, into table rows for a
 * dictionary. Each importer settles which language or field is the word and which the meaning,
 * then turns entries into rows numbered from 1 without gaps; entries it cannot use go to a skipped
 * list with a reason, while a fault of the file as a whole is returned as a TableError. Large
 * KVTML files are parsed in slices on several threads, with a single pass as the fallback for
 * unusual ones. enoughEntries then judges whether the rows suffice.
 */
#include "core/authoring/VocabularyImport.h"

#include "core/platform/ProcessorCount.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

// simplified() trims the ends and turns each inner run of white space, line breaks included, into
// one space, so the result is a single line without TABs.
QString typeableText(const QString& text)
{
    return text.simplified();
}

QString exampleText(const QString& text)
{
    // A text of one line needs no splitting and comes out as typeableText() would give it.
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text.simplified();
    QStringList lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // A lone CR ends a line too.
        for (QStringView part : line.split(u'\r'))
            lines.append(part.toString().simplified());
    }
    // Blank lines go at both ends but stay between lines of text. An input of LF, " one  two", LF,
    // "three", LF gives "one two", CR LF, "three".
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(u"\r\n"_s);
}

// Looks only at how the content starts. Whatever does not open like XML is called Anki text, so
// there is no result for an unknown format.
VocabularyFormat detectVocabularyFormat(QByteArrayView bytes)
{
    // Bounds the decoding for a large file; an opening pushed further back by white space is not
    // seen.
    QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 4096));
    QString text;
    // Without a byte-order mark, UTF-16 shows by a zero byte beside the first ASCII character: '<'
    // is 3C 00 in little endian and 00 3C in big endian.
    if (head.startsWith("\xFF\xFE") || (head.size() >= 2 && head[0] != 0 && head[1] == 0)) {
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(head);
    } else if (head.startsWith("\xFE\xFF") || (head.size() >= 2 && head[0] == 0 && head[1] != 0)) {
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(head);
    } else {
        text = QString::fromUtf8(head);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Sixteen units are more than the longest opening below, which has nine.
    const QString start = QStringView(text).trimmed().left(16).toString();
    for (const QString& opening : {u"<?xml"_s, u"<!DOCTYPE"_s, u"<!--"_s, u"<kvtml"_s})
        if (start.startsWith(opening, Qt::CaseInsensitive))
            return VocabularyFormat::Kvtml;
    return VocabularyFormat::Anki;
}

namespace {

// A text column longer than a dictionary holds, or nothing.
std::optional<QString> tooLong(const WordEntry& e)
{
    // The first text over the limit is reported, in this order. The message is a fragment that the
    // callers put behind the entry's number or word.
    const std::pair<const char*, const QString*> texts[] = {{"word", &e.word}, {"meaning", &e.meaning},
        {"example", &e.example}, {"example's translation", &e.exampleTranslation}};
    for (const auto& [name, text] : texts)
        if (text->size() > DictionaryTable::kMaxColumnLength)
            return QCoreApplication::translate(
                "lexdic", "the %1 is %2 characters long, more than the %3 a dictionary column holds")
                .arg(QLatin1StringView(name))
                .arg(text->size())
                .arg(DictionaryTable::kMaxColumnLength);
    return std::nullopt;
}

// ---- KVTML ----

struct Identifier
{
    QString id;
    // For KVTML 1 the l attribute of the first entry fills both this and the name.
    QString locale;
    QString name;
};

// One language's side of an entry. For KVTML 1 the comment, example and paraphrase come from
// attributes instead of child elements.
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
    QString id; // KVTML 2 only
    // A later entry with the same id (position from 1) takes this one's place, as in KDE's reader.
    int replacedBy = 0;

    // Adds an empty translation when the id is new. The reference lasts only until another id is
    // added, since append() may move the list.
    Translation& operator[](const QString& id)
    {
        for (auto& [key, t] : translations)
            if (key == id)
                return t;
        translations.append({id, Translation{}});
        return translations.back().second;
    }
    // Unlike operator[], this adds nothing; null means that the entry has no such translation.
    const Translation* find(const QString& id) const
    {
        for (const auto& [key, t] : translations)
            if (key == id)
                return &t;
        return nullptr;
    }
};

TableError xmlError(const QXmlStreamReader& xml, const QString& what)
{
    // This is the reader's own line, so it is right for the file only when the reader was given
    // the whole file.
    return TableError{static_cast<int>(xml.lineNumber()), what};
}

// Elements nested inside one text: real files have none or one (markup such as <b>); a deep nest is
// an attack on the reader, and Qt's own text reading recurses once per level.
constexpr int kMaxTextDepth = 64;

// Whether an element's text takes in the text of its child elements. KVTML 1 keeps conjugations
// and comparisons inside the word's element, so its word is the element's own text alone.
enum class ChildText { Included, Skipped };

// The text of the element the reader stands on, read without recursion.
QString elementText(QXmlStreamReader& xml, ChildText children = ChildText::Included)
{
    // Text around child elements is joined: "a", a child holding "b", then "c" gives "abc" with
    // Included and "ac" with Skipped. On a normal return the reader stands on the element's end
    // tag. After an error the text is empty, and the caller learns of the error only from
    // hasError().
    QString text;
    int depth = 1;
    while (depth > 0) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            if (children == ChildText::Skipped) {
                // Consumes the child's end tag too, so depth stays as it is.
                xml.skipCurrentElement();
            } else if (++depth > kMaxTextDepth) {
                // The element itself counts as 1, so 63 levels of children pass and the 64th is
                // refused. raiseError() puts the reader in its error state, in which the callers'
                // loops stop as well.
                xml.raiseError(
                    QCoreApplication::translate("lexdic", "elements are nested more than %1 deep inside a text")
                        .arg(kMaxTextDepth));
                return {};
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument:
            return {};
        default:
            break; // comments, processing instructions
        }
    }
    return text;
}

void readTranslation(QXmlStreamReader& xml, Translation& t)
{
    // Each branch must consume its child up to the end tag, or readNextStartElement() would stop
    // at that tag and take it for the end of the translation. An element given twice leaves its
    // last text.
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

// keep: the translations to read (the word's and the meaning's), or null for all of them.
void readEntry(QXmlStreamReader& xml, Entry& entry, const QStringList* keep)
{
    // Empty when the entry has no id; markReplacedEntries passes over such an entry.
    entry.id = xml.attributes().value(u"id"_s).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1StringView("translation")) {
            const QString id = xml.attributes().value(u"id"_s).toString();
            // Ids are compared as text with those of the identifiers. Passing over the other
            // languages spares the time and memory for texts that no row would use.
            if (keep && !keep->contains(id))
                xml.skipCurrentElement();
            else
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
        // Its children may come in either order. An identifier with neither locale nor name is
        // still kept, as it can be chosen by its id.
        Identifier identifier;
        identifier.id = xml.attributes().value(u"id"_s).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1StringView("locale"))
                identifier.locale = elementText(xml).trimmed();
            else if (xml.name() == QLatin1StringView("name"))
                identifier.name = elementText(xml).trimmed();
            else
                xml.skipCurrentElement();
        }
        identifiers.append(identifier);
    }
}

// KVTML 1: <e> elements straight under <kvtml>, <o> the first language, each <t> the next.
void readKvtml1Entry(QXmlStreamReader& xml, QList<Identifier>& identifiers, Entry& entry, bool first)
{
    // Numbers the languages in element order, the original being 0. The number serves as the
    // translation's id and, in the first entry, also as the identifier's id, which is how later
    // entries find their language without naming it.
    int index = 0;
    bool seenOriginal = false;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        // A t counts only after the o, and a second o is passed over, so id 0 belongs to the
        // original.
        const bool original = name == QLatin1StringView("o") && !seenOriginal;
        if (!original && !(name == QLatin1StringView("t") && seenOriginal)) {
            xml.skipCurrentElement();
            continue;
        }
        seenOriginal = true;
        // Taken before elementText() moves the reader off this start tag, after which its
        // attributes are gone.
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString id = QString::number(index);
        // Only the first entry adds languages; the t elements that a later entry has beyond those
        // add no identifier.
        if (first && index >= identifiers.size()) {
            const QString language = attributes.value(u"l"_s).toString().trimmed();
            identifiers.append(Identifier{id, language, language});
        }
        Translation& t = entry[id];
        t.comment = attributes.value(u"r"_s).toString();
        t.example = attributes.value(u"x"_s).toString();
        t.paraphrase = attributes.value(u"h"_s).toString();
        t.text = elementText(xml, ChildText::Skipped);
        ++index;
    }
}

// The identifier a language choice names, or -1: its id, locale or name; else a locale whose first
// part ("en" of "en_US" or "en-GB") is the choice.
qsizetype findLanguage(const QList<Identifier>& identifiers, const QString& choice)
{
    // Full matches are tried over the whole list first, so the choice "en" prefers a locale "en"
    // even when it stands after "en_US".
    for (qsizetype i = 0; i < identifiers.size(); ++i) {
        const Identifier& id = identifiers.at(i);
        if (id.id == choice || (!id.locale.isEmpty() && id.locale.compare(choice, Qt::CaseInsensitive) == 0)
            || (!id.name.isEmpty() && id.name.compare(choice, Qt::CaseInsensitive) == 0))
            return i;
    }
    // Brings both spellings together: "en-GB" becomes "en_gb", which starts with "en_".
    const auto normal = [](QString code) { return code.replace(u'-', u'_').toLower(); };
    const QString wanted = normal(choice);
    for (qsizetype i = 0; i < identifiers.size(); ++i) {
        const QString locale = normal(identifiers.at(i).locale);
        // The added '_' makes the choice match a whole first part: "e" does not match "en_us".
        if (!wanted.isEmpty() && locale.startsWith(wanted + u'_'))
            return i;
    }
    return -1;
}

QString languageLabel(const Identifier& id)
{
    // Falls back from the locale to the name to the id, so a message can show something even for a
    // bare identifier.
    return id.locale.isEmpty() ? (id.name.isEmpty() ? id.id : id.name) : id.locale;
}

QString languageList(const QList<Identifier>& identifiers)
{
    QStringList names;
    for (const Identifier& id : identifiers)
        names.append(languageLabel(id));
    return names.join(u", "_s);
}

// The word's and the meaning's language among the identifiers (meaning -1: the comment is the
// meaning), or why the choice names none.
std::optional<TableError> resolveLanguages(
    const QList<Identifier>& identifiers, const KvtmlChoice& choice, qsizetype& wordIndex, qsizetype& meaningIndex)
{
    // Explicit choices are settled first, then the gaps are filled around them. With languages 0,
    // 1 and 2 and nothing chosen, the word is 0 and the meaning 1; with meaning 0 chosen the word
    // is 1; with word 2 chosen the meaning is 0. The indexes count only when no error is returned.
    wordIndex = -1;
    meaningIndex = -1;
    if (identifiers.isEmpty())
        return TableError{0, QCoreApplication::translate("lexdic", "the file names no language (no <identifier>)")};
    // Sets index as it goes and, on failure, lists the languages the file does have.
    const auto find = [&](const QString& wanted, qsizetype& index) -> std::optional<TableError> {
        index = findLanguage(identifiers, wanted);
        if (index < 0)
            return TableError{0, QCoreApplication::translate("lexdic", "the file has no language \"%1\" (it has: %2)")
                                     .arg(wanted, languageList(identifiers))};
        return std::nullopt;
    };
    if (!choice.wordLanguage.isEmpty()) {
        if (auto error = find(choice.wordLanguage, wordIndex))
            return error;
    }
    if (!choice.meaningLanguage.isEmpty()) {
        if (auto error = find(choice.meaningLanguage, meaningIndex))
            return error;
    }
    if (wordIndex < 0) {
        // The first language that is not the meaning's.
        wordIndex = meaningIndex == 0 && identifiers.size() > 1 ? 1 : 0;
        // Only possible when the file has a single language and that one was asked for as the
        // meaning.
        if (wordIndex == meaningIndex)
            return TableError{
                0, QCoreApplication::translate("lexdic", "the file has only the language %1, which is the meaning's")
                       .arg(languageLabel(identifiers.at(meaningIndex)))};
    }
    if (meaningIndex < 0 && choice.meaningLanguage.isEmpty()) {
        const qsizetype next = wordIndex == 0 ? 1 : 0;
        // Stays -1 for a file of one language. That is no error: the word's comment then serves as
        // the meaning.
        meaningIndex = next < identifiers.size() ? next : -1;
    }
    // Reached when both choices name one identifier, for instance one by its locale "en" and the
    // other by its name "English".
    if (wordIndex == meaningIndex)
        return TableError{0, QCoreApplication::translate("lexdic", "the word and the meaning are the same language")};
    return std::nullopt;
}

QStringList languageIds(const QList<Identifier>& identifiers, qsizetype wordIndex, qsizetype meaningIndex)
{
    // The word's id first, then the meaning's if there is one. parseKvtml compares two such lists
    // as a whole, so the order matters. wordIndex must be valid here.
    QStringList ids{identifiers.at(wordIndex).id};
    if (meaningIndex >= 0)
        ids.append(identifiers.at(meaningIndex).id);
    return ids;
}

// An entry whose id a later entry repeats gives way to it, as in KDE's reader (ids are numbers
// in every file KDE's programs write; others are compared as text).
// Whether xml opens a KVTML document: its document element is <kvtml>.
bool openKvtml(QXmlStreamReader& xml)
{
    return xml.readNextStartElement() && xml.name() == QLatin1StringView("kvtml");
}

// The parts of a KVTML document beside its entries that the import takes: the title
// (<information><title>) and the languages (<identifiers>). True when xml stood at one of them and
// has read it; false leaves xml at the element, which is neither.
bool readKvtmlHeadElement(QXmlStreamReader& xml, QString& title, QList<Identifier>& identifiers)
{
    // Repeated head elements add up: a later title replaces the earlier one, and further
    // identifiers are appended.
    const auto name = xml.name();
    if (name == QLatin1StringView("information")) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1StringView("title"))
                title = typeableText(elementText(xml));
            else
                xml.skipCurrentElement();
        }
        return true;
    }
    if (name == QLatin1StringView("identifiers")) {
        readIdentifiers(xml, identifiers);
        return true;
    }
    return false;
}

// Marks an entry when a later one has the same id. With the ids 5, 5, 5 the first entry gets
// replacedBy 2, the second 3, and the third stays at 0. Entries are marked rather than removed, so
// that positions in messages still count as in the file.
void markReplacedEntries(QList<Entry>& entries)
{
    QHash<int, qsizetype> byNumber;
    QHash<QString, qsizetype> byText;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& id = entries.at(i).id;
        if (id.isEmpty())
            continue;
        bool numeric = false;
        const int number = id.toInt(&numeric);
        // Positions are stored from 1, so the 0 that operator[] puts in for a new id means not
        // seen yet. Ids equal as numbers share a key: "7" and "07" are the same entry.
        qsizetype& earlier = numeric ? byNumber[number] : byText[id];
        if (earlier > 0)
            entries[earlier - 1].replacedBy = static_cast<int>(i + 1);
        earlier = i + 1;
    }
}

// Files from this size on have their entries read in slices on several threads.
constexpr qsizetype kSliceFrom = 1 << 20;

struct Slicing
{
    qsizetype from = kSliceFrom; // files from this size on
    int slices = 0; // 0: one a processor, at most 8
};

// The entries of a large file read in slices, each cut after an </entry> that is markup (not inside
// a comment, a CDATA section or a processing instruction), one thread a slice. Only for the plain
// case (UTF-8, no entity declarations); whatever does not read cleanly gives nullopt and the file
// is read in one pass. Finding the cuts is one scan over the bytes.
class SlicedEntries final
{
public:
    // Gives null when the document does not suit slicing. Otherwise the threads are already
    // running on return. They read bytes through a reference, so the caller must keep the array
    // alive and unchanged until finish() or the destructor has joined them.
    static std::unique_ptr<SlicedEntries> start(const QByteArray& bytes, const KvtmlChoice& choice, int slices)
    {
        // A slice is parsed without the document's DOCTYPE, so an entity declared there would be
        // unknown to it. The two byte-order marks are those of UTF-16, in which a byte search for
        // ASCII tags finds nothing.
        if (bytes.contains("<!ENTITY") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
            return nullptr;
        // The slices get a UTF-8 declaration of their own, so a document that declares another
        // encoding is ruled out. One that declares no encoding passes.
        const qsizetype declarationEnd = bytes.startsWith("<?xml") ? bytes.indexOf("?>") : -1;
        if (declarationEnd > 0) {
            const QByteArray declaration = bytes.left(declarationEnd).toLower();
            if (declaration.contains("encoding") && !declaration.contains("utf-8"))
                return nullptr;
        }
        auto sliced = std::unique_ptr<SlicedEntries>(new SlicedEntries(bytes));
        if (!sliced->findCuts(slices))
            return nullptr;
        // The languages, from the head closed off, so that the slices keep only the two needed.
        QList<Identifier> identifiers;
        // The head ends just before the first entry, with the kvtml and entries elements still
        // open; these two closing tags make it a complete document.
        QXmlStreamReader head(bytes.left(sliced->m_cuts.front()) + "</entries></kvtml>");
        QString title;
        if (openKvtml(head)) {
            while (head.readNextStartElement())
                if (!readKvtmlHeadElement(head, title, identifiers))
                    head.skipCurrentElement();
        }
        qsizetype word = -1;
        qsizetype meaning = -1;
        // resolveLanguages() gives an error or nothing, so the negation means success. When the
        // languages cannot be settled here, m_kept stays unset and the slices read every
        // translation.
        if (!head.hasError() && !resolveLanguages(identifiers, choice, word, meaning))
            sliced->m_kept = languageIds(identifiers, word, meaning);
        // Joins the bytes before the first entry to those from the closing entries tag on, which
        // leaves the same document with that entries element empty.
        sliced->m_outside = bytes.left(sliced->m_cuts.front()) + bytes.mid(sliced->m_cuts.back());
        // m_cuts and m_kept must be final by now, as the threads read them without a lock.
        sliced->run();
        return sliced;
    }

    const std::optional<QStringList>& kept() const { return m_kept; }
    // The document without the sliced part: what a reader of the whole checks besides the slices
    // (each slice is checked to be well-formed and balanced on its own).
    const QByteArray& outside() const { return m_outside; }

    // Waits for the threads, then puts their entries together in slice order, which is file order.
    // One failed slice voids the whole result. The parts are moved out, so this is to be called
    // once.
    std::optional<QList<Entry>> finish()
    {
        m_workers.clear(); // joins
        QList<Entry> entries;
        for (qsizetype i = 0; i < m_parts.size(); ++i) {
            if (m_failed[static_cast<std::size_t>(i)])
                return std::nullopt;
            entries.append(std::move(m_parts[i]));
        }
        return entries;
    }

private:
    explicit SlicedEntries(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    // From the first <entry> of the first <entries> to its </entries>, cut into about one slice a
    // thread.
    bool findCuts(int slices)
    {
        const qsizetype n = m_bytes.size();
        const char* data = m_bytes.constData();
        const auto at = [&](qsizetype i, const char* text) {
            // The length is checked before memcmp(), so a '<' near the end of the data is not
            // compared past it.
            const auto length = static_cast<qsizetype>(std::strlen(text));
            return i + length <= n && std::memcmp(data + i, text, static_cast<std::size_t>(length)) == 0;
        };
        // The character after the name has to end it, so that entrylist is not taken for entry. At
        // the end of the data there is none, and the answer is false.
        const auto tagEnds = [&](qsizetype i) { return i < n && (data[i] == '>' || data[i] == '/' || data[i] <= ' '); };
        const int threads = slices > 0 ? slices : workerCount(8, 8);
        qsizetype entriesAt = -1;
        qsizetype target = -1;
        for (qsizetype i = 0; i < n; ++i) {
            if (data[i] != '<')
                continue;
            // Markup whose text is not markup: skipped whole.
            const std::pair<const char*, const char*> opaque[] = {
                {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!DOCTYPE", ">"}};
            bool skipped = false;
            for (const auto& [open, close] : opaque) {
                if (at(i, open)) {
                    // Searched from behind the opening, so that its own characters cannot serve as
                    // the end. A construct left open gives no cuts at all, and the single pass
                    // then deals with the file.
                    const qsizetype end = m_bytes.indexOf(close, i + static_cast<qsizetype>(std::strlen(open)));
                    if (end < 0)
                        return false;
                    // One short of the next character, which the loop's ++i adds.
                    i = end + static_cast<qsizetype>(std::strlen(close)) - 1;
                    skipped = true;
                    break;
                }
            }
            if (skipped)
                continue;
            if (entriesAt < 0) {
                if (at(i, "<entries") && tagEnds(i + 8))
                    entriesAt = i;
                continue;
            }
            if (m_cuts.isEmpty()) {
                if (at(i, "<entry") && tagEnds(i + 6)) {
                    // The first cut is the start of the first entry, so everything before it, the
                    // entries tag included, belongs to the head. The first target lies one
                    // thread's share further on: with 4000 bytes left and 4 threads, 1000 bytes.
                    m_cuts.append(i);
                    target = i + (n - i) / threads;
                }
                continue;
            }
            // The first closing entries tag ends the search. Entries in a further entries element
            // stay outside the slices, and parseKvtml counts them there.
            if (at(i, "</entries") && tagEnds(i + 9)) {
                m_cuts.append(i);
                return m_cuts.size() >= 2;
            }
            // The cut waits for an entry's end at or past the target, so a slice runs a little
            // over its share rather than stopping inside an entry.
            if (i >= target && at(i, "</entry") && tagEnds(i + 7)) {
                const qsizetype close = m_bytes.indexOf('>', i);
                if (close < 0)
                    return false;
                m_cuts.append(close + 1);
                // Shares the rest among the threads still without a slice. With 4 threads the
                // first inner cut makes m_cuts.size() 2, so 4 - 2 + 1 = 3 shares remain. After the
                // last inner cut the divisor is 1 and the target lies past the end, so no further
                // cut is made.
                target = close + 1 + (n - close) / std::max(1, threads - static_cast<int>(m_cuts.size()) + 1);
                i = close;
            }
        }
        return false;
    }

    void run()
    {
        // The slices lie between neighbouring cuts, so there is one fewer. Both result lists get
        // their full size before the first thread starts, because growing them later could move
        // elements that other threads write to.
        const qsizetype slices = m_cuts.size() - 1;
        m_parts.resize(slices);
        m_failed.assign(static_cast<std::size_t>(slices), 0);
        for (qsizetype i = 0; i < slices; ++i) {
            m_workers.emplace_back([this, i] {
                // The wrapping element gives the slice the single root that XML demands. A slice
                // whose tags do not balance then ends in an error.
                QXmlStreamReader slice("<?xml version=\"1.0\" encoding=\"UTF-8\"?><s>"
                                       + m_bytes.mid(m_cuts.at(i), m_cuts.at(i + 1) - m_cuts.at(i)) + "</s>");
                slice.readNextStartElement();
                while (slice.readNextStartElement()) {
                    if (slice.name() == QLatin1StringView("entry")) {
                        m_parts[i].append(Entry());
                        readEntry(slice, m_parts[i].last(), m_kept ? &*m_kept : nullptr);
                    } else {
                        slice.skipCurrentElement();
                    }
                }
                // The loop above stops at the wrapper's end tag or at a fault. Reading on to the
                // end also brings out a fault that lies behind that tag.
                if (!slice.hasError())
                    while (!slice.atEnd())
                        slice.readNext();
                m_failed[static_cast<std::size_t>(i)] = slice.hasError();
            });
        }
    }

    const QByteArray& m_bytes;
    QList<qsizetype> m_cuts;
    std::optional<QStringList> m_kept;
    QByteArray m_outside;
    QList<QList<Entry>> m_parts;
    // char instead of bool: a std::vector of bool packs several flags into one byte, and threads
    // setting neighbouring flags would race.
    std::vector<char> m_failed;
    // Declared last and so destroyed first: the jthread destructors join before the members that
    // the threads use go away, also when finish() was not called.
    std::vector<std::jthread> m_workers;
};

// Reads the entries' word and meaning translations only when the identifiers come first (as they
// do in every file Parley and KWordQuiz write); narrow false reads every translation.
std::optional<TableError> parseKvtml(const QByteArray& bytes, const KvtmlChoice& choice, KvtmlDocument& out,
    const Slicing& slicing, bool narrow = true, bool sliced = true)
{
    // Calls itself again when slicing or narrowing proves unfit. Each repeat passes sliced as
    // false, and the one for changed languages passes narrow as false too, so there are at most
    // two repeats. Every run starts from an empty result.
    out = {};
    QList<Identifier> identifiers;
    QList<Entry> entries;
    bool kvtml1 = false;
    std::optional<QStringList> kept;
    // A large file's entries are read on other threads while this one reads the rest of the document.
    std::unique_ptr<SlicedEntries> slices;
    qsizetype slicedCount = 0;
    if (sliced && bytes.size() >= slicing.from) {
        slices = SlicedEntries::start(bytes, choice, slicing.slices);
        if (slices)
            kept = slices->kept();
    }
    // With slices this reader sees the document without its sliced entries, so its line numbers
    // need not fit the file. That is why a fault found here leads to a repeat instead of a
    // message.
    QXmlStreamReader xml(slices ? slices->outside() : bytes);
    if (!openKvtml(xml)) {
        if (slices) {
            slices->finish();
            return parseKvtml(bytes, choice, out, slicing, narrow, false);
        }
        return xmlError(
            xml, xml.hasError()
                     ? QCoreApplication::translate("lexdic", "not a KVTML file: ") + xml.errorString()
                     : QCoreApplication::translate("lexdic", "not a KVTML file: the document element is not <kvtml>"));
    }
    out.title = xml.attributes().value(u"title"_s).toString().trimmed(); // KVTML 1
    while (xml.readNextStartElement()) {
        if (readKvtmlHeadElement(xml, out.title, identifiers))
            continue;
        const auto name = xml.name();
        if (name == QLatin1StringView("entries")) {
            // The languages must be known before the entries for the others to be left out. If
            // they cannot be settled yet, kept becomes an empty list and narrow false, and every
            // translation is read; the later call of resolveLanguages() reports the error if it
            // remains.
            if (narrow && !kept && !kvtml1) {
                qsizetype word = -1;
                qsizetype meaning = -1;
                kept = resolveLanguages(identifiers, choice, word, meaning) ? QStringList()
                                                                            : languageIds(identifiers, word, meaning);
                narrow = !kept->isEmpty();
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1StringView("entry")) {
                    if (slices) {
                        // An entry outside the sliced part: read again in one pass, in file order.
                        ++slicedCount;
                        xml.skipCurrentElement();
                        continue;
                    }
                    entries.append(Entry());
                    readEntry(xml, entries.last(), narrow && kept ? &*kept : nullptr);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else if (name == QLatin1StringView("e")) {
            entries.append(Entry());
            // kvtml1 is still false at the first e element, which makes that entry the one that
            // names the languages.
            readKvtml1Entry(xml, identifiers, entries.last(), !kvtml1);
            kvtml1 = true;
        } else {
            xml.skipCurrentElement(); // lessons, word types, leitner boxes, ...
        }
    }
    if (!xml.hasError()) {
        // Nothing but white space, comments and processing instructions may follow the document.
        while (!xml.atEnd())
            xml.readNext();
    }
    if (slices) {
        // Anything unusual, a fault included, is read again in one pass, which names it as usual.
        std::optional<QList<Entry>> read = slices->finish();
        // kvtml1 or a counted entry means that the file holds entries beside the sliced ones,
        // whose place in the order is not known here.
        if (xml.hasError() || kvtml1 || !read || slicedCount != 0)
            return parseKvtml(bytes, choice, out, slicing, narrow, false);
        entries = std::move(*read);
    }
    if (xml.hasError())
        return xmlError(
            xml, QCoreApplication::translate("lexdic", "not a well-formed KVTML file: ") + xml.errorString());
    // Done over all entries together, since the entry that repeats an id may come from another
    // slice.
    markReplacedEntries(entries);
    if (kvtml1) {
        // Without an l attribute in the first entry the names are empty. Filled in before the
        // languages are resolved, these can be given as a choice as well as shown in messages.
        for (qsizetype i = 0; i < identifiers.size(); ++i)
            if (identifiers.at(i).name.isEmpty())
                identifiers[i].name = i == 0 ? u"original"_s : u"translation %1"_s.arg(i);
    }
    qsizetype wordIndex = -1;
    qsizetype meaningIndex = -1;
    // Asked again now that all identifiers are known; an answer given before the entries was
    // provisional.
    if (auto error = resolveLanguages(identifiers, choice, wordIndex, meaningIndex))
        return error;
    // Identifiers that came after the entries changed the languages: read every translation.
    if (narrow && kept && *kept != languageIds(identifiers, wordIndex, meaningIndex))
        return parseKvtml(bytes, choice, out, slicing, false, false);
    // One language only: the comment explains the word.
    const bool commentIsMeaning = meaningIndex < 0;
    const QString wordId = identifiers.at(wordIndex).id;
    const QString meaningId = commentIsMeaning ? QString() : identifiers.at(meaningIndex).id;
    // Includes replaced and skipped entries, so that enoughEntries can tell an empty list from one
    // whose entries are of no use.
    out.entries = static_cast<int>(entries.size());
    out.wordLanguage = languageLabel(identifiers.at(wordIndex));
    out.meaningLanguage = commentIsMeaning ? QString() : languageLabel(identifiers.at(meaningIndex));

    out.rows.reserve(entries.size());
    int position = 0;
    for (const Entry& entry : std::as_const(entries)) {
        // Counted before anything is skipped, so messages name the entry's place in the file, from
        // 1.
        ++position;
        if (entry.replacedBy > 0) {
            out.skipped.append({position, QCoreApplication::translate("lexdic",
                                              "entry %1 has the same id as entry %2, which takes its place; skipped")
                                              .arg(position)
                                              .arg(entry.replacedBy)});
            continue;
        }
        // Used for an absent translation, so the code below reads empty texts instead of testing
        // for null.
        static const Translation none;
        const Translation* found = entry.find(wordId);
        const Translation& word = found ? *found : none;
        found = commentIsMeaning ? nullptr : entry.find(meaningId);
        const Translation& meaning = found ? *found : none;
        // Set before the checks below can skip the entry, since enoughEntries asks whether the
        // list has comments, not whether they led to rows.
        if (!word.comment.trimmed().isEmpty())
            out.hasComments = true;
        TableRow row;
        // Holds the entry's position, not a line of the file.
        row.line = position;
        WordEntry& e = row.entry;
        e.word = typeableText(word.text);
        e.meaning = typeableText(commentIsMeaning ? word.comment : meaning.text);
        // The word is checked first, as the messages after this one quote it.
        if (e.word.isEmpty()) {
            out.skipped.append({position, QCoreApplication::translate("lexdic", "entry %1 has no word (%2); skipped")
                                              .arg(position)
                                              .arg(out.wordLanguage)});
            continue;
        }
        if (e.meaning.isEmpty()) {
            out.skipped.append({position,
                commentIsMeaning ? QCoreApplication::translate(
                    "lexdic", "entry %1 (%2) has no comment to take as its meaning; skipped")
                                       .arg(position)
                                       .arg(e.word)
                                 : QCoreApplication::translate("lexdic", "entry %1 (%2) has no meaning (%3); skipped")
                                       .arg(position)
                                       .arg(e.word, out.meaningLanguage)});
            continue;
        }
        // The paraphrase fills in for a missing example on either side. The translation falls back
        // further to the word's comment, unless that already serves as the meaning.
        e.example = exampleText(!word.example.trimmed().isEmpty() ? word.example : word.paraphrase);
        QString translation = !meaning.example.trimmed().isEmpty() ? meaning.example : meaning.paraphrase;
        if (translation.trimmed().isEmpty() && !commentIsMeaning)
            translation = word.comment;
        e.exampleTranslation = exampleText(translation);
        if (const auto problem = tooLong(e)) {
            // Forty characters keep the message short when the word itself is the text that is too
            // long. Word and problem go into one arg() call, so a %3 inside the word is not
            // replaced by the problem.
            out.skipped.append({position, QCoreApplication::translate("lexdic", "entry %1 (%2): %3; skipped")
                                              .arg(position)
                                              .arg(e.word.left(40), *problem)});
            continue;
        }
        // Counts the rows taken: if the second of three entries is skipped, the third gets number
        // 2.
        e.number = static_cast<std::int32_t>(out.rows.size() + 1);
        out.rows.append(row);
    }
    return std::nullopt;
}

// ---- Anki ----

std::optional<QChar> separatorNamed(const QString& value)
{
    // Names match in any case and with blanks around them.
    const QString key = value.trimmed().toLower();
    const std::pair<const char*, char16_t> names[] = {
        {"tab", u'\t'}, {"comma", u','}, {"semicolon", u';'}, {"pipe", u'|'}, {"space", u' '}, {"colon", u':'}};
    for (const auto& [name, c] : names)
        if (key == QLatin1StringView(name))
            return QChar(c);
    // The raw value is used here, since trimming would remove a separator given as a blank or TAB
    // character itself.
    if (value.size() == 1)
        return value.front();
    return std::nullopt;
}

// One record from at: its fields, the lines it spans counted into line. nullopt: a quote not closed.
std::optional<QStringList> readRecord(const QString& text, qsizetype& at, QChar separator, int& line)
{
    // Reads character by character and leaves at behind the record's line end. With a comma as
    // separator, the text "x,""y""",z gives two fields: x,"y" and z.
    QStringList fields;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const qsizetype n = text.size();
    while (at < n) {
        const QChar c = text.at(at);
        if (quoted) {
            if (c == u'"') {
                // A doubled quote stands for one quote of the text; a single one ends the quoted
                // part. Characters between that quote and the next separator are still added to
                // the field.
                if (at + 1 < n && text.at(at + 1) == u'"') {
                    field += u'"';
                    at += 2;
                    continue;
                }
                quoted = false;
            } else {
                // A line break inside quotes belongs to the field but is counted all the same, so
                // the notes after it keep their right line.
                if (c == u'\n')
                    ++line;
                field += c;
            }
            ++at;
            continue;
        }
        // A quote opens quoting only as a field's first character; further on, as in 5" tall, it
        // is text.
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            fields.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == u'\n') {
            ++at;
            ++line;
            fields.append(field);
            return fields;
        } else if (c != u'\r' || at + 1 >= n || text.at(at + 1) != u'\n') {
            // A CR gets here only when no LF follows it; the CR of a CR LF is dropped.
            field += c;
            fieldStarted = true;
        }
        ++at;
    }
    // The text ended inside quotes, so everything since the opening quote has gone into one field.
    if (quoted)
        return std::nullopt;
    // The last record needs no line break at its end. Called at the end of the text, this gives
    // one empty field.
    fields.append(field);
    return fields;
}

QString ankiFieldText(const QString& raw, bool html)
{
    return typeableText(html ? plainTextOfAnkiField(raw) : raw);
}

} // namespace

namespace {

std::optional<TableError> importKvtmlWith(
    QByteArrayView xmlBytes, const KvtmlChoice& choice, KvtmlDocument& out, const Slicing& slicing)
{
    // Wraps the caller's bytes without a copy. They have to live until parseKvtml returns, by
    // which time its threads are joined.
    const QByteArray bytes = QByteArray::fromRawData(xmlBytes.data(), xmlBytes.size());
    const std::optional<TableError> error = parseKvtml(bytes, choice, out, slicing);
    // Only a failed read is tried again, and only when decoding as UTF-8 yields replacement
    // characters, the usual sign of bytes that are not UTF-8.
    if (!error || !QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter))
        return error;
    // Word lists saved in ISO-8859-1 under a UTF-8 declaration are common among older files:
    // read such a file as ISO-8859-1 and say so.
    QString text = QString::fromLatin1(bytes);
    static const QRegularExpression declaration(u"^<\\?xml[^>]*\\?>"_s);
    // The declaration may name an encoding, while the text handed on is UTF-8 by now. XML without
    // a declaration is read as UTF-8.
    text.remove(declaration);
    const std::optional<TableError> again = parseKvtml(text.toUtf8(), choice, out, slicing);
    // The second reading may have filled out in part, so it is cleared. The first error is the one
    // reported, as it belongs to the file as it was given.
    if (again) {
        out = {};
        return error;
    }
    out.readAsLatin1 = true;
    return std::nullopt;
}

} // namespace

std::optional<TableError> importKvtml(QByteArrayView xml, const KvtmlChoice& choice, KvtmlDocument& out)
{
    return importKvtmlWith(xml, choice, out, Slicing{});
}

std::optional<TableError> importKvtmlSliced(
    QByteArrayView xml, const KvtmlChoice& choice, KvtmlDocument& out, qsizetype sliceFrom, int slices)
{
    // Takes the same path as importKvtml, but with the size limit and the number of slices set by
    // the caller. With sliceFrom 0 even a small file is sliced if its content allows it.
    return importKvtmlWith(xml, choice, out, Slicing{sliceFrom, slices});
}

QString plainTextOfAnkiField(const QString& html)
{
    const qsizetype n = html.size();
    // Goes through the field once from left to right, copying text, dropping tags and decoding
    // character references. Decoded characters are not looked at again, so a '<' written as a
    // reference is text and opens no tag.
    QString out;
    out.reserve(n);
    const QStringView view(html);
    // Every search below looks no further than it must, or remembers what it found, so that a
    // field of a million '<' or '&' takes time in proportion to its length.
    qsizetype nextClose = -2; // the next '>' at or after the current tag, -1 when there is none
    qsizetype commentsFrom = 0; // no "-->" at or after this position once it is not found
    bool commentEndMissing = false;
    bool styleEndMissing = false;
    bool scriptEndMissing = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        if (c == u'<') {
            // Tested before tags, since a comment may hold '>' characters. If its end is missing,
            // the code goes on and treats the opening as a tag that reaches to the next '>'.
            if (view.sliced(i).startsWith(u"<!--") && !(commentEndMissing && i >= commentsFrom)) {
                const qsizetype end = html.indexOf(u"-->"_s, i + 4);
                if (end >= 0) {
                    i = end + 3;
                    continue;
                }
                commentEndMissing = true;
                commentsFrom = i;
            }
            // Searches again only once the remembered '>' lies behind. A result of -1 stays for
            // good, as a '>' missing from here on is missing from every later place too.
            if (nextClose != -1 && nextClose <= i)
                nextClose = html.indexOf(u'>', i + 1);
            const qsizetype close = nextClose;
            if (close < 0) {
                // With no '>' after it the '<' is kept, as in "a < b".
                out += c; // not a tag
                ++i;
                continue;
            }
            qsizetype nameStart = i + 1;
            const bool closing = nameStart < close && html.at(nameStart) == u'/';
            if (closing)
                ++nameStart;
            qsizetype nameEnd = nameStart;
            // Eight characters are enough for the names compared below, the longest having six; a
            // longer name is cut and matches none. The bound keeps a long run of letters from
            // being copied whole.
            while (nameEnd < close && nameEnd - nameStart < 8 && html.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
            const bool style = name == u"style"_s;
            // What style and script elements hold is not text of the field, so it goes together
            // with their tags. When the end is missing, only the opening tag is dropped, and the
            // flag spares later tags the same search.
            if (!closing && ((style && !styleEndMissing) || (name == u"script"_s && !scriptEndMissing))) {
                const qsizetype end = html.indexOf(u"</"_s + name, close + 1, Qt::CaseInsensitive);
                const qsizetype endClose = end < 0 ? -1 : html.indexOf(u'>', end);
                if (endClose >= 0) {
                    i = endClose + 1;
                    continue;
                }
                (style ? styleEndMissing : scriptEndMissing) = true;
            }
            // Opening and closing tags both give a line break: "a", a br tag, "b" becomes two
            // lines. In words and meanings typeableText() turns the break into a space later.
            if (name == u"br"_s || name == u"div"_s || name == u"p"_s)
                out += u'\n';
            i = close + 1;
            continue;
        }
        if (c == u'&') {
            constexpr qsizetype kLongestReference = 40;
            // The ';' has to come within 40 characters. The index counts from behind the '&': for
            // the reference named amp it is 3, and i later moves on by 3 + 2 = 5 characters, the
            // '&' and ';' included.
            const qsizetype semi = view.sliced(i + 1, std::min(kLongestReference, n - i - 1)).indexOf(u';');
            if (semi > 0) {
                const QStringView name = view.sliced(i + 1, semi);
                char32_t code = 0;
                if (name.startsWith(u'#')) {
                    bool ok = false;
                    const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
                    const uint value = hex ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
                    // Zero, surrogates and values past the last code point are not characters. For
                    // them code stays 0 and the reference is kept as written.
                    if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                        code = value;
                } else {
                    // The copy gives the lookup a zero-terminated string, which a view into the
                    // middle of html is not.
                    const QByteArray latin = name.toLatin1();
                    if (const htmlEntityDesc* entity = htmlEntityLookup(
                            reinterpret_cast<const xmlChar*>(latin.constData())))
                        code = entity->value;
                }
                if (code != 0) {
                    out += code == 0xA0 ? QString(u' ') : QString::fromUcs4(&code, 1);
                    i += semi + 2;
                    continue;
                }
            }
        }
        out += c == QChar(0xA0) ? QChar(u' ') : c;
        ++i;
    }
    // [sound:...] references go.
    for (qsizetype at = out.indexOf(u"[sound:"_s); at >= 0; at = out.indexOf(u"[sound:"_s, at)) {
        // Starts behind the seven characters of the opening. An opening without a ']' ends the
        // loop and stays in the text. After a removal the search goes on from the same position,
        // where the following text now stands.
        const qsizetype end = out.indexOf(u']', at + 7);
        if (end < 0)
            break;
        out.remove(at, end - at + 1);
    }
    return out.trimmed();
}

std::optional<TableError> importAnki(QByteArrayView utf8, const AnkiChoice& choice, AnkiDocument& out)
{
    out = {};
    // A number is checked only where no name is given, since pickField uses the name otherwise.
    // Later code can so rely on field numbers of at least 1.
    if ((choice.wordFieldName.isEmpty() && choice.wordField < 1)
        || (choice.meaningFieldName.isEmpty() && choice.meaningField < 1))
        return TableError{0, QCoreApplication::translate("lexdic", "field numbers start at 1")};
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // Holds unless a separator line says otherwise.
    QChar separator = u'\t';
    bool html = true; // Anki's export default
    QString columnsValue;
    // The columns that are not fields (1-based): guid, note type, deck, tags; each header's last
    // value counts, as in Anki.
    int metaColumn[4] = {0, 0, 0, 0};
    QList<int> metaColumns;
    qsizetype at = 0;
    int line = 1;
    // Header lines before the first note; an old file may start with "tags:".
    bool firstLine = true;
    // A line starting with "tags:" is accepted only as the very first line; further down it is
    // read as a note.
    while (at < text.size()
           && (text.at(at) == u'#' || (firstLine && QStringView(text).sliced(at).startsWith(u"tags:"_s)))) {
        firstLine = false;
        const qsizetype end = text.indexOf(u'\n', at);
        QString headerLine = text.mid(at, (end < 0 ? text.size() : end) - at);
        if (headerLine.endsWith(u'\r'))
            headerLine.chop(1);
        const qsizetype colon = headerLine.indexOf(u':');
        // A '#' line without a colon, or with a key not known below, is passed over like a
        // comment.
        if (headerLine.startsWith(u'#') && colon > 0) {
            const QString key = headerLine.mid(1, colon - 1).trimmed().toLower();
            const QString value = headerLine.mid(colon + 1);
            bool ok = false;
            if (key == u"separator"_s) {
                // An unknown separator stops the import, because the notes could not be cut into
                // fields without it.
                const auto named = separatorNamed(value);
                if (!named)
                    return TableError{
                        line, QCoreApplication::translate("lexdic", "unknown separator \"%1\"").arg(value)};
                separator = *named;
            } else if (key == u"html"_s) {
                html = value.trimmed().compare(u"true"_s, Qt::CaseInsensitive) == 0;
            } else if (key == u"columns"_s) {
                columnsValue = value;
            } else if (const qsizetype which = QStringList{u"guid column"_s, u"notetype column"_s, u"deck column"_s,
                           u"tags column"_s}
                                                   .indexOf(key);
                       which >= 0) {
                // A value that is not a positive number is ignored, and an earlier one for the
                // same key stays.
                const int column = value.trimmed().toInt(&ok);
                if (ok && column > 0)
                    metaColumn[which] = column;
            }
        }
        at = end < 0 ? text.size() : end + 1;
        ++line;
    }
    for (const int column : metaColumn)
        if (column > 0 && !metaColumns.contains(column))
            metaColumns.append(column);
    // The fields' names: those of the columns that are fields.
    QStringList fieldNames;
    // Read only after all header lines, since the separator and the columns that are not fields
    // may be given below the columns line.
    if (!columnsValue.isEmpty()) {
        qsizetype from = 0;
        int ignored = 0;
        const QStringList names = readRecord(columnsValue, from, separator, ignored).value_or(QStringList());
        for (int c = 1; c <= names.size(); ++c)
            if (!metaColumns.contains(c))
                fieldNames.append(names.at(c - 1).trimmed());
    }
    // Gives a number that counts from 1 over the real fields only. With the guid in column 1 and
    // the columns GUID, Front and Back, the name Back gives 2, not 3.
    const auto pickField = [&](const QString& name, int number, const char* what,
                               int& field) -> std::optional<TableError> {
        if (name.isEmpty()) {
            field = number;
            return std::nullopt;
        }
        const qsizetype index = fieldNames.indexOf(name);
        if (index < 0) {
            // A name that is a number is a number.
            bool ok = false;
            // Tried only after the names, so a field that is really called "3" wins over field
            // number 3.
            const int asNumber = name.toInt(&ok);
            if (ok && asNumber > 0) {
                field = asNumber;
                return std::nullopt;
            }
            return TableError{
                0, fieldNames.isEmpty()
                       ? QCoreApplication::translate("lexdic",
                           "the file names no fields (no #columns: line), so the %1 field must be given "
                           "by number")
                             .arg(QLatin1StringView(what))
                       : QCoreApplication::translate("lexdic", "the file has no field \"%1\" (it has: %2)")
                             .arg(name, fieldNames.join(QCoreApplication::translate("lexdic", ", ")))};
        }
        field = static_cast<int>(index) + 1;
        return std::nullopt;
    };
    // Fields named as our own export names them fill the example columns.
    const auto namedField = [&fieldNames](std::initializer_list<const char16_t*> names) {
        // When several fields match, the first in the file is taken. 0 means none, as fields count
        // from 1.
        for (qsizetype i = 0; i < fieldNames.size(); ++i)
            for (const char16_t* name : names)
                if (fieldNames.at(i).compare(QStringView(name), Qt::CaseInsensitive) == 0)
                    return static_cast<int>(i) + 1;
        return 0;
    };
    const int exampleField = namedField({u"Example", u"例文"});
    const int translationField = namedField({u"Translation", u"訳"});
    if (auto error = pickField(choice.wordFieldName, choice.wordField, "word", out.wordField))
        return error;
    if (auto error = pickField(choice.meaningFieldName, choice.meaningField, "meaning", out.meaningField))
        return error;

    while (at < text.size()) {
        // Kept before readRecord() moves line on, as a note with quoted line breaks spans several
        // lines.
        const int noteLine = line;
        // Tested only where a record starts, so a line beginning with '#' inside a quoted field
        // stays part of that field.
        if (text.at(at) == u'#') {
            // A comment line.
            const qsizetype end = text.indexOf(u'\n', at);
            at = end < 0 ? text.size() : end + 1;
            ++line;
            continue;
        }
        std::optional<QStringList> columns = readRecord(text, at, separator, line);
        // An open quote swallows the rest of the file. The rows taken so far are dropped with it,
        // and the error names the line where that note begins.
        if (!columns) {
            out.rows.clear();
            out.skipped.clear();
            return TableError{noteLine, QCoreApplication::translate("lexdic", "a quoted field is not closed")};
        }
        if (columns->size() == 1 && columns->front().trimmed().isEmpty())
            continue; // an empty line
        // Counted before the checks below, so it includes the notes that are skipped.
        ++out.notes;
        // The same filter as for the names above, so that names and values share one numbering.
        QStringList fields;
        for (int c = 1; c <= columns->size(); ++c)
            if (!metaColumns.contains(c))
                fields.append(columns->at(c - 1));
        out.fields = std::max(out.fields, static_cast<int>(fields.size()));
        // A note with too few fields gives an empty text here, which the checks below turn into a
        // skip.
        const auto fieldText = [&](int number) {
            return number <= fields.size() ? ankiFieldText(fields.at(number - 1), html) : QString();
        };
        TableRow row;
        row.line = noteLine;
        row.entry.word = fieldText(out.wordField);
        row.entry.meaning = fieldText(out.meaningField);
        if (row.entry.word.isEmpty()) {
            out.skipped.append({noteLine,
                QCoreApplication::translate("lexdic", "the note has no word (field %1); skipped").arg(out.wordField)});
            continue;
        }
        if (row.entry.meaning.isEmpty()) {
            out.skipped.append(
                {noteLine, QCoreApplication::translate("lexdic", "the note (%1) has no meaning (field %2); skipped")
                               .arg(row.entry.word)
                               .arg(out.meaningField)});
            continue;
        }
        // A field already taken as the word or the meaning is not repeated as an example, for
        // instance when the caller chose Example as the meaning.
        const auto exampleOf = [&](int number) {
            if (number == 0 || number > fields.size() || number == out.wordField || number == out.meaningField)
                return QString();
            return exampleText(html ? plainTextOfAnkiField(fields.at(number - 1)) : fields.at(number - 1));
        };
        row.entry.example = exampleOf(exampleField);
        row.entry.exampleTranslation = exampleOf(translationField);
        if (const auto problem = tooLong(row.entry)) {
            out.skipped.append({noteLine, QCoreApplication::translate("lexdic", "the note (%1): %2; skipped")
                                              .arg(row.entry.word.left(40), *problem)});
            continue;
        }
        row.entry.number = static_cast<std::int32_t>(out.rows.size() + 1);
        out.rows.append(row);
    }
    // When no note reaches the field asked for, every note lacked its word or its meaning, and one
    // error says so for the file. It arises with at most 2 fields and field 3 asked for; a single
    // note of 3 fields prevents it.
    const int asked = std::max(out.wordField, out.meaningField);
    if (out.notes > 0 && asked > out.fields) {
        out.rows.clear();
        return TableError{
            0, QCoreApplication::translate("lexdic", "the notes have at most %1 fields; field %2 is asked for")
                   .arg(out.fields)
                   .arg(asked)};
    }
    return std::nullopt;
}

std::optional<TableError> importAnkiText(QByteArrayView utf8, const AnkiChoice& choice, QList<TableRow>& rows)
{
    AnkiDocument document;
    const auto error = importAnki(utf8, choice, document);
    // Handed over after a failure too; the error paths of importAnki leave the rows empty.
    rows = std::move(document.rows);
    return error;
}

namespace {

// The error of a list with fewer rows than a dictionary needs: none when it holds nothing,
// noMeaning (when given) when nothing in it can be the meaning, few otherwise.
TableError tooFewRows(int items, const QString& none, const QString& noMeaning, const QString& few)
{
    // An empty list is reported as empty even when noMeaning is given as well, since its lack of a
    // meaning says nothing then.
    return TableError{0, items == 0 ? none : !noMeaning.isEmpty() ? noMeaning : few};
}

} // namespace

std::optional<TableError> enoughEntries(const KvtmlDocument& document)
{
    const int needed = DictionaryTable::kMinimumWords;
    if (document.rows.size() >= needed)
        return std::nullopt;
    // An empty meaning language marks a list in which the comments serve as meanings.
    const QString meaning = document.meaningLanguage.isEmpty() ? QCoreApplication::translate("lexdic", "its comment")
                                                               : document.meaningLanguage;
    // The middle message applies only to a list of one language in which no comment was found. The
    // empty string in its place otherwise makes tooFewRows go on to the last message.
    return tooFewRows(document.entries,
        QCoreApplication::translate("lexdic", "the list holds no entries; a dictionary needs at least %1 words")
            .arg(needed),
        document.meaningLanguage.isEmpty() && !document.hasComments ? QCoreApplication::translate(
            "lexdic", "a list of one language (%1) without comments: nothing to take as the meaning")
                                                                          .arg(document.wordLanguage)
                                                                    : QString(),
        QCoreApplication::translate("lexdic",
            "only %1 of the %2 entries have both a word (%3) and a meaning (%4); a dictionary "
            "needs at least %5 (choose the languages with --word-lang and --meaning-lang)")
            .arg(document.rows.size())
            .arg(document.entries)
            .arg(document.wordLanguage, meaning)
            .arg(needed));
}

std::optional<TableError> enoughEntries(const AnkiDocument& document)
{
    const int needed = DictionaryTable::kMinimumWords;
    if (document.rows.size() >= needed)
        return std::nullopt;
    // Judged by the note with the most fields: as soon as one note has two, the last message is
    // given instead.
    return tooFewRows(document.notes,
        QCoreApplication::translate("lexdic", "the file holds no notes; a dictionary needs at least %1 words")
            .arg(needed),
        document.fields < 2
            ? QCoreApplication::translate("lexdic", "the notes have one field only: nothing to take as the meaning")
            : QString(),
        QCoreApplication::translate("lexdic",
            "only %1 of the %2 notes have both a word (field %3) and a meaning (field %4); a "
            "dictionary needs at least %5 (choose the fields with --word-field and --meaning-field)")
            .arg(document.rows.size())
            .arg(document.notes)
            .arg(document.wordField)
            .arg(document.meaningField)
            .arg(needed));
}
