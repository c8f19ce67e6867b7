/*
 * Writes word entries as KVTML or as Anki's plain text, building each result whole in memory. Both
 * take only the word, the meaning and the two example texts from an entry. toKvtml streams the
 * document in order and passes titles and entry texts through xmlText; toAnkiText joins fields
 * that ankiField has quoted where needed. In KVTML an entry's id is its position in the list,
 * which ties the lesson at the end to the entries before it.
 */
#include "core/authoring/VocabularyExport.h"

#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

// XML 1.0 holds TAB, LF, CR and everything from U+0020 but lone surrogates, U+FFFE and U+FFFF.
QString xmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete surrogate pair is copied and stepped over as a whole, so the isSurrogate()
        // test below meets only lone halves.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
    }
    out.replace(u"\r\n"_s, u"\n"_s);
    return out;
}

void writeText(QXmlStreamWriter& xml, const QString& element, const QString& text)
{
    // An empty text writes no element at all, so an entry without an example has no example
    // element.
    if (!text.isEmpty())
        xml.writeTextElement(element, xmlText(text));
}

QString ankiField(const QString& text, bool first)
{
    QString field = text;
    field.replace(u"\r\n"_s, u"\n"_s);
    // A '#' matters only at the start of a line, where it opens a comment, and only a note's first
    // field stands there.
    const bool quote = field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r') || field.contains(u'"')
                       || (first && field.startsWith(u'#'));
    if (!quote)
        return field;
    // A field a"b comes out as "a""b".
    field.replace(u"\""_s, u"\"\""_s);
    return u'"' + field + u'"';
}

} // namespace

QByteArray toKvtml(const QString& title, const QList<WordEntry>& entries)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(u"<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"_s);
    xml.writeStartElement(u"kvtml"_s);
    xml.writeAttribute(u"version"_s, u"2.0"_s);
    xml.writeStartElement(u"information"_s);
    xml.writeTextElement(u"generator"_s, u"lexdic"_s);
    xml.writeTextElement(u"title"_s, xmlText(title));
    xml.writeEndElement();
    xml.writeStartElement(u"identifiers"_s);
    // The position here becomes the identifier's id; the translation ids 0 and 1 written below
    // must match it.
    const std::pair<QString, QString> languages[] = {{u"English"_s, u"en"_s}, {u"Japanese"_s, u"ja"_s}};
    for (int i = 0; i < 2; ++i) {
        xml.writeStartElement(u"identifier"_s);
        xml.writeAttribute(u"id"_s, QString::number(i));
        xml.writeTextElement(u"name"_s, languages[i].first);
        xml.writeTextElement(u"locale"_s, languages[i].second);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(u"entries"_s);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const WordEntry& e = entries.at(i);
        xml.writeStartElement(u"entry"_s);
        xml.writeAttribute(u"id"_s, QString::number(i));
        xml.writeStartElement(u"translation"_s);
        xml.writeAttribute(u"id"_s, u"0"_s);
        writeText(xml, u"text"_s, e.word);
        writeText(xml, u"example"_s, e.example);
        xml.writeEndElement();
        xml.writeStartElement(u"translation"_s);
        xml.writeAttribute(u"id"_s, u"1"_s);
        writeText(xml, u"text"_s, e.meaning);
        writeText(xml, u"example"_s, e.exampleTranslation);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(u"lessons"_s);
    xml.writeStartElement(u"container"_s);
    xml.writeTextElement(u"name"_s, xmlText(title));
    xml.writeTextElement(u"inpractice"_s, u"true"_s);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        xml.writeEmptyElement(u"entry"_s);
        // The attribute still lands in the empty element, as the writer closes the tag only with
        // its next item.
        xml.writeAttribute(u"id"_s, QString::number(i));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray toAnkiText(const QList<WordEntry>& entries)
{
    QString text = u"#separator:tab\n#html:false\n#columns:Front\tBack\tExample\tTranslation\tTags\n#tags column:5\n"_s;
    for (const WordEntry& e : entries) {
        // The Tags column is left empty but its TAB is written, so each note has the five columns
        // the header names.
        text += ankiField(e.word, true) + u'\t' + ankiField(e.meaning, false) + u'\t' + ankiField(e.example, false)
                + u'\t' + ankiField(e.exampleTranslation, false) + u"\t\n"_s;
    }
    return text.toUtf8();
}
