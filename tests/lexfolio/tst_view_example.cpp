/*
 * Checks how CDlgTab01 turns carets in the example and translation texts into coloured words. Each
 * test gives raw text to SetExample() or SetTranslation() and reads the edits back: toPlainText()
 * for the text without carets, colourMap() for one letter per character, so both compare as plain
 * strings. The tests share m_settings, which init() resets before each one; a test that needs
 * another value sets it before it builds its page.
 */
#include "core/learners/UserSettings.h"
#include "gui/FontSubstitutes.h"
#include "Lexfolio/CDlgTab01.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

// The text colour of every character of an edit, as one letter each: "m" marked, "." other.
QString colourMap(const QTextEdit* edit)
{
    // A paragraph break gives "|" and an explicit black gives "b", so a word formatted in black
    // differs from one left without a colour.
    QString map;
    const QTextDocument* doc = edit->document();
    for (int position = 0; position < doc->characterCount() - 1; ++position) {
        QTextCursor cursor(const_cast<QTextDocument*>(doc));
        cursor.setPosition(position + 1); // the format of the character before the cursor
        const QTextCharFormat format = cursor.charFormat();
        // Without the property foreground() would return a default brush, whose colour is black,
        // and plain text would read as "b"; the invalid QColor falls through to ".".
        const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
        if (doc->characterAt(position) == QChar::ParagraphSeparator)
            map += u'|';
        else if (colour == CDlgTab01::markColor())
            map += u'm';
        else if (colour == QColor(Qt::black))
            map += u'b';
        else
            map += u'.';
    }
    return map;
}

} // namespace

class TestExamplePage final : public QObject
{
    Q_OBJECT

    UserSettings m_settings = UserSettings::atProgramStart();

private slots:
    void initTestCase() { registerFontSubstitutes(); }
    void init() { m_settings = UserSettings::atProgramStart(); }

    void colouring_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("colorWordInEx");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("colours");

        QTest::addRow("no marker") << u"I run."_s << 1 << u"I run."_s << u"......"_s;
        QTest::addRow("first word") << u"^Run^ now"_s << 1 << u"Run now"_s << u"mmm...."_s;
        // With 0 or 2 the carets still go, but the word between them is set to black explicitly;
        // of the values tried here only 1 marks it.
        QTest::addRow("ColorWordInEx 0") << u"^Run^ now"_s << 0 << u"Run now"_s << u"bbb...."_s;
        QTest::addRow("other value") << u"^Run^ now"_s << 2 << u"Run now"_s << u"bbb...."_s;
        // CR LF becomes one paragraph break and takes one position, so the marks behind it must
        // not be off by the dropped character.
        QTest::addRow("after CR LF") << u"Hi.\r\nI ^ran^."_s << 1 << u"Hi.\nI ran."_s << u"...|..mmm."_s;
        // The third caret has no partner: it is removed from the text, but c stays uncoloured.
        QTest::addRow("odd marker") << u"^a^ b ^c"_s << 1 << u"a b c"_s << u"m...."_s;
        QTest::addRow("more than 20 markers")
            << u"^a^^b^^c^^d^^e^^f^^g^^h^^i^^j^^k^^l^"_s << 1 << u"abcdefghijkl"_s << u"mmmmmmmmmmmm"_s;
    }
    void colouring()
    {
        QFETCH(QString, raw);
        QFETCH(int, colorWordInEx);
        QFETCH(QString, shown);
        QFETCH(QString, colours);
        m_settings.colorWordInEx = colorWordInEx;
        CDlgTab01 page(m_settings);

        page.SetExample(raw);
        QCOMPARE(page.exampleEdit()->toPlainText(), shown);
        QCOMPARE(colourMap(page.exampleEdit()), colours);
        page.SetTranslation(raw);
        QCOMPARE(page.translationEdit()->toPlainText(), shown);
        QCOMPARE(colourMap(page.translationEdit()), colours);
    }

    void exampleKeepsItsColoursWhenTheTranslationIsSet()
    {
        CDlgTab01 page(m_settings);
        page.SetExample(u"I ^run^."_s);
        page.SetTranslation(u"私は^走る^。"_s);
        QCOMPARE(colourMap(page.exampleEdit()), u"..mmm."_s);
        QCOMPARE(colourMap(page.translationEdit()), u"..mm."_s);
        QCOMPARE(page.example(), u"I run."_s);
        QCOMPARE(page.translation(), u"私は走る。"_s);

        // The next card: the old translation stays until its own text arrives, uncoloured
        // nowhere it was marked before.
        page.SetExample(u"^We^ walk."_s);
        QCOMPARE(colourMap(page.exampleEdit()), u"mm......"_s);
        QCOMPARE(colourMap(page.translationEdit()), u"..mm."_s);
        page.SetTranslation(u"私たちは歩く。"_s);
        QCOMPARE(colourMap(page.exampleEdit()), u"mm......"_s);
        QCOMPARE(colourMap(page.translationEdit()), u"......."_s);
    }

    void sameTextMarkedElsewhereIsRecoloured()
    {
        // Two cards whose example reads the same but marks another word.
        CDlgTab01 page(m_settings);
        page.SetExample(u"^run^ fast"_s);
        page.SetTranslation(QString());
        // Both raw texts read "run fast" once the carets are gone, so a comparison of the plain
        // text alone would leave the colour on run.
        page.SetExample(u"run ^fast^"_s);
        QCOMPARE(colourMap(page.exampleEdit()), u"....mmmm"_s);
    }

    void clearEmptiesBoth()
    {
        CDlgTab01 page(m_settings);
        page.SetExample(u"^a^"_s);
        page.SetTranslation(u"^b^"_s);
        page.Clear();
        QCOMPARE(page.exampleEdit()->toPlainText(), QString());
        QCOMPARE(page.translationEdit()->toPlainText(), QString());
        QCOMPARE(page.example(), QString());
        // Setting one text after Clear() must not bring the old b back into the other edit.
        page.SetExample(u"x"_s);
        QCOMPARE(page.translationEdit()->toPlainText(), QString());
    }

    void longTextWithManyMarkers()
    {
        QString raw;
        // Each round shows as the six characters "ab cd ", two of them marked. An offset that
        // drifted with the number of removed carets would show in the last six letters.
        for (int i = 0; i < 400; ++i)
            raw += u"ab ^cd^ "_s;
        CDlgTab01 page(m_settings);
        page.SetExample(raw);
        const QString map = colourMap(page.exampleEdit());
        QCOMPARE(map.size(), 400 * 6);
        QCOMPARE(map.count(u'm'), 800);
        QCOMPARE(map.right(6), u"...mm."_s);
    }
};

QTEST_MAIN(TestExamplePage)
#include "tst_view_example.moc"
