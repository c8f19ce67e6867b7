/*
 * Checks the spelling hint, the comparison of a typed word with its answer, and the verdict built
 * on that comparison. Two data-driven tests take their rows from the matching _data function, and
 * a third covers the cases that get no verdict. The judging rows run through both isSpellingRight
 * and judgeSpelling, so the bare comparison and the verdict on the spelling page can't drift
 * apart.
 */
#include "core/study/SpellingJudge.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the expected tail of a hint: n copies of U+25AF, where n counts UTF-16 units, not visible
// characters.
QString boxes(qsizetype n)
{
    return QString(n, QChar(0x25AF));
}

} // namespace

class TestSpelling : public QObject
{
    Q_OBJECT

private slots:
    void hint_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("hint");

        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("one letter") << u"a"_s << u"a"_s;
        QTest::addRow("five letters") << u"apple"_s << u"a"_s + boxes(4);
        QTest::addRow("spaces and hyphens are boxes too") << u"ice-cream cone"_s << u"i"_s + boxes(13);
        QTest::addRow("leading space") << u" go"_s << u" "_s + boxes(2);
        QTest::addRow("non-ASCII") << u"café"_s << u"c"_s + boxes(3);
        // The emoji takes two UTF-16 units, so the word has size 4: one unit shown, three boxes.
        QTest::addRow("later surrogate pair is two boxes") << u"a😀b"_s << u"a"_s + boxes(3);
        // A pair at the start is shown whole, since half of it is no character. Of the four units
        // two are shown, which leaves two boxes.
        QTest::addRow("first character a surrogate pair") << u"😀ab"_s << u"😀"_s + boxes(2);
        QTest::addRow("lone high surrogate") << QString(QChar(0xD83D)) << QString(QChar(0xD83D));
        QTest::addRow("128 units") << u"x"_s.repeated(128) << u"x"_s + boxes(127);
        QTest::addRow("999 units") << u"y"_s.repeated(999) << u"y"_s + boxes(998);
    }

    void hint()
    {
        QFETCH(QString, word);
        QFETCH(QString, hint);
        QCOMPARE(spellingHint(word), hint);
        // The hint keeps the word's length in UTF-16 units, also where a surrogate pair makes that
        // differ from the number of characters.
        QCOMPARE(spellingHint(word).size(), word.size());
    }

    void judge_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("right");

        QTest::addRow("exact") << u"apple"_s << u"apple"_s << true;
        QTest::addRow("capitals") << u"APPLE"_s << u"apple"_s << true;
        QTest::addRow("answer stored with capitals") << u"london"_s << u"London"_s << true;
        QTest::addRow("spaces around") << u"  apple \t"_s << u"apple"_s << true;
        QTest::addRow("ideographic space around") << u"　apple　"_s << u"apple"_s << true;
        QTest::addRow("line end after") << u"apple\r\n"_s << u"apple"_s << true;
        QTest::addRow("inner spacing differs") << u"ice  cream"_s << u"ice cream"_s << false;
        QTest::addRow("missing hyphen") << u"ice cream"_s << u"ice-cream"_s << false;
        // Only the input is trimmed. The answer keeps its final space, which a trimmed input can't
        // match.
        QTest::addRow("answer's own spaces are kept") << u"apple"_s << u"apple "_s << false;
        QTest::addRow("empty input") << QString() << u"apple"_s << false;
        QTest::addRow("only spaces") << u"   "_s << u"a"_s << false;
        QTest::addRow("prefix") << u"app"_s << u"apple"_s << false;
        QTest::addRow("accented capitals") << u"CAFÉ"_s << u"café"_s << true;
        QTest::addRow("accent missing") << u"cafe"_s << u"café"_s << false;
        QTest::addRow("full-width letters") << u"ＡＰＰＬＥ"_s << u"ａｐｐｌｅ"_s << true;
        // Case is folded within one width, as the row before shows, but the widths themselves stay
        // distinct.
        QTest::addRow("full-width is not half-width") << u"ａｐｐｌｅ"_s << u"apple"_s << false;
        QTest::addRow("surrogate pair") << u"a😀"_s << u"A😀"_s << true;
        QTest::addRow("long word") << u"Z"_s.repeated(300) << u"z"_s.repeated(300) << true;
    }

    void judge()
    {
        QFETCH(QString, input);
        QFETCH(QString, answer);
        QFETCH(bool, right);
        QCOMPARE(isSpellingRight(input, answer), right);
        // A wrong word gives 0, not nullopt, so "wrong" and "not judged" stay apart. Empty input
        // against a real answer is judged too, and is wrong.
        QCOMPARE(judgeSpelling(QuestionKind::JapaneseToForeign, input, answer), std::optional<int>(right ? 1 : 0));
    }

    // "決定" does nothing on another page or without an answer word.
    void judgedOnlyOnTheSpellingPage()
    {
        QCOMPARE(judgeSpelling(QuestionKind::Browse, u"go"_s, u"go"_s), std::nullopt);
        QCOMPARE(judgeSpelling(QuestionKind::ForeignToJapanese, u"go"_s, u"go"_s), std::nullopt);
        // The two empty strings are equal, yet there is no verdict: the missing answer has to be
        // noticed before anything is compared.
        QCOMPARE(judgeSpelling(QuestionKind::JapaneseToForeign, QString(), QString()), std::nullopt);
        QCOMPARE(judgeSpelling(QuestionKind::JapaneseToForeign, u"go"_s, QString()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
