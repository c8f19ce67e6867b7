/*
 * Drives the two quiz pages and the answer pop-up with simulated clicks and key presses, then
 * compares the signals, captions and painted pixels that result. A page first gets a question, as
 * a ChoiceSet, a drawn WordList entry or an answer word; a spy is attached before the input, and
 * the emitted signal carries a 1 or 0 judgement followed by the answer text. The pop-up takes that
 * same pair, so its tests start from it directly. Tests build their own widgets and share only the
 * resource and font setup, which has to run first.
 */
#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"
#include "gui/FontSubstitutes.h"
#include "gui/ScriptedDialogService.h"
#include "Lexfolio/CDlgPopup.h"
#include "Lexfolio/CDlgTab02.h"
#include "Lexfolio/CDlgTab03.h"
#include "support/ScriptedMessages.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

// Eight characters, one per button. The length has to equal ChoiceSet::kCount, because captions()
// returns kCount texts and placeholderCaptions() returns one text per character.
const QString kPlaceholder = u"正解はこの中から"_s;

// Positions count from 1 while the array counts from 0: position 3 puts りんご in texts[2] and leaves
// 誤り1 in texts[0]. Wrong texts carry their own position, so they all differ and a caption on the
// wrong button is noticed. A position outside 1 to kCount would leave no right text at all.
ChoiceSet choicesWithRightAt(int position)
{
    ChoiceSet set;
    set.correctPosition = position;
    for (int p = 1; p <= ChoiceSet::kCount; ++p)
        set.texts[static_cast<std::size_t>(p - 1)] = p == position ? u"りんご"_s : u"誤り%1"_s.arg(p);
    return set;
}

// What a button shows, without the line breaks and mnemonic escapes added for display.
QString shownText(const QPushButton* button)
{
    // Line breaks go first, so that two ampersands split by a break are joined again before the
    // pair is reduced: "R&&D" becomes "R&D". The edits work on the copy returned by text(), and
    // the button keeps its caption.
    return button->text().remove(u'\n').replace(u"&&"_s, u"&"_s);
}

QStringList captions(const CDlgTab02& page)
{
    QStringList texts;
    for (int p = 1; p <= ChoiceSet::kCount; ++p)
        texts.append(shownText(page.button(p)));
    return texts;
}

QStringList placeholderCaptions()
{
    QStringList texts;
    for (QChar c : kPlaceholder)
        texts.append(QString(c));
    return texts;
}

// Fills the new entry in place through the returned reference. The word and its base form get the
// same string, so two entries count as forms of one word when they are given the same baseForm.
// The current position is left to the caller.
void addWord(WordList& words, std::int32_t number, const QString& meaning, const QString& baseForm)
{
    WordEntry& e = words.appendEntry();
    e.number = number;
    e.word = baseForm;
    e.baseForm = baseForm;
    e.meaning = meaning;
}

// Pixels of the text colours found inside a rectangle of a painted pop-up.
struct InkCount
{
    int red = 0;
    int dark = 0;
};

// Counts only nearly pure colours. An edge pixel blended halfway with white, such as (255, 128,
// 128) or (128, 128, 128), falls in neither class, so the counts are a lower bound on the ink. The
// area has to lie inside the image, since pixelColor() gives no defined result outside it.
InkCount inkIn(const QImage& image, const QRect& area)
{
    InkCount ink;
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence <=. An
    // empty rectangle has its right edge before its left, so the loops do not run and both counts
    // stay 0.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
                ++ink.red;
            else if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                ++ink.dark;
        }
    }
    return ink;
}

} // namespace

enum class Trigger { Enter, EnterOnButton, Click };
// Lets QTest store a Trigger in a data column and fetch it again. The macro specialises a Qt
// template, so it has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Trigger)

class TestQuizPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers the compiled-in pictures explicitly, because a linker may drop a resource's
        // own initialiser when it sits in a static library. The pop-up tests load their expected
        // pictures from :/art.
        Q_INIT_RESOURCE(art);
        registerFontSubstitutes();
    }

    // ---- eight-choice page ----

    void choicePageShowsChoicesAndTheClearedState()
    {
        CDlgTab02 page;
        QCOMPARE(page.objectName(), u"dlg314"_s);
        QCOMPARE(captions(page), placeholderCaptions());

        const ChoiceSet set = choicesWithRightAt(6);
        page.setChoices(set);
        QStringList expected;
        for (const QString& t : set.texts)
            expected.append(t);
        QCOMPARE(captions(page), expected);

        page.clearChoices();
        QCOMPARE(captions(page), placeholderCaptions());
        // Clearing has to reset the stored set as well as the captions, because a leftover word
        // would still make the buttons answer.
        QVERIFY(!page.choices().hasWord());
    }

    void choiceButtonsSitInTwoRowsOfFour()
    {
        CDlgTab02 page;
        for (int p = 1; p <= 4; ++p) {
            const QRect top = page.button(p)->geometry();
            // Position p and p + 4 share a column, so 1 sits above 5 and 4 above 8. bottom() is
            // the last row inside the button, so the strict comparison rules out even one shared
            // pixel row.
            const QRect bottom = page.button(p + 4)->geometry();
            QCOMPARE(top.x(), bottom.x());
            QVERIFY(top.bottom() < bottom.top());
            if (p > 1)
                QVERIFY(page.button(p - 1)->geometry().right() < top.left());
        }
        // The names are not one unbroken run: position 1 is 1016 but position 2 is 1018, so a name
        // cannot be worked out by adding p to a single base.
        QCOMPARE(page.button(1)->objectName(), u"ctl1016"_s);
        QCOMPARE(page.button(2)->objectName(), u"ctl1018"_s);
        QCOMPARE(page.button(8)->objectName(), u"ctl1024"_s);
    }

    void clickIsJudged_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("result");
        QTest::addRow("right, first position") << 1 << 1 << 1;
        QTest::addRow("right, last position") << 8 << 8 << 1;
        QTest::addRow("right, second row") << 5 << 5 << 1;
        // Positions 4 and 5 are neighbours in number but lie at opposite ends of different rows,
        // while 2 and 6 in the next row share a column. A mix-up of row and column would show in
        // one of them.
        QTest::addRow("wrong, neighbour") << 5 << 4 << 0;
        QTest::addRow("wrong, other row") << 2 << 6 << 0;
    }

    void clickIsJudged()
    {
        QFETCH(int, correct);
        QFETCH(int, clicked);
        CDlgTab02 page;
        page.setChoices(choicesWithRightAt(correct));
        QSignalSpy answers(&page, &CDlgTab02::answered);
        QTest::mouseClick(page.button(clicked), Qt::LeftButton);
        QCOMPARE(answers.size(), 1);
        QTEST(answers[0][0].toInt(), "result");
        // The pop-up shows the right meaning, whichever button was clicked.
        QCOMPARE(answers[0][1].toString(), u"りんご"_s);
    }

    void clicksWithoutAWordDoNothing()
    {
        CDlgTab02 page;
        QSignalSpy answers(&page, &CDlgTab02::answered);
        for (int p = 1; p <= ChoiceSet::kCount; ++p)
            QTest::mouseClick(page.button(p), Qt::LeftButton);
        // Position 3 held the right answer before the clear, so a set that survived clearChoices()
        // would produce a signal here.
        page.setChoices(choicesWithRightAt(3));
        page.clearChoices();
        QTest::mouseClick(page.button(3), Qt::LeftButton);
        QCOMPARE(answers.size(), 0);
    }

    void drawnChoicesPutTheMeaningOnTheRightButton()
    {
        // Four words have to fill eight buttons, and the first two share the base form "run". With
        // the first entry current, 走る is the right meaning and 走った has to stay out of the wrong
        // choices.
        WordList words;
        addWord(words, 1, u"走る"_s, u"run"_s);
        addWord(words, 2, u"走った"_s, u"run"_s);
        addWord(words, 3, u"歩く"_s, u"walk"_s);
        addWord(words, 4, u"泳ぐ"_s, u"swim"_s);
        words.setCurrentPosition(1);

        CDlgTab02 page;
        // Two generators with one seed: the page draws from the first, the free function from the
        // second. Equal sets show that the page adds no choice logic of its own, and equal end
        // states show that it draws no extra random numbers.
        CrtRandom random(12345);
        CrtRandom same(12345);
        page.BuildChoiceSet(words, random);
        QCOMPARE(page.choices(), ::BuildChoiceSet(words, same));
        QCOMPARE(random.state(), same.state());

        const int right = page.choices().correctPosition;
        QCOMPARE(shownText(page.button(right)), u"走る"_s);
        // The other form of the same word is never offered as a wrong choice.
        QVERIFY(!captions(page).contains(u"走った"_s));

        QSignalSpy answers(&page, &CDlgTab02::answered);
        QTest::mouseClick(page.button(right), Qt::LeftButton);
        // Picks the following position and wraps at the end: 3 gives 4 and 8 gives 1, so it never
        // equals the right one. The second signal also shows that the page keeps accepting clicks
        // after an answer.
        QTest::mouseClick(page.button(right % 8 + 1), Qt::LeftButton);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0][0].toInt(), 1);
        QCOMPARE(answers[1][0].toInt(), 0);
    }

    void longMeaningsWrapInsideTheButton()
    {
        CDlgTab02 page;
        // The first text has no spaces and has to break between characters; the second can break
        // at its spaces. As shownText() removes only line breaks, the comparison below also
        // requires that wrapping adds breaks without dropping a space.
        ChoiceSet set = choicesWithRightAt(1);
        set.texts[0] = u"研究開発(R&D)の部門で使われる非常に長い説明の言葉"_s;
        set.texts[1] = u"to look forward to something"_s;
        page.setChoices(set);

        for (int p : {1, 2}) {
            const QPushButton* b = page.button(p);
            QCOMPARE(shownText(b), set.text(p));
            const QStringList lines = b->text().split(u'\n');
            QVERIFY2(lines.size() > 1, qPrintable(b->text()));
            // The usable width leaves out margin and frame on both sides. With a width of 100, a
            // margin of 3 and a frame of 2 it would be 100 - 2 * 5 = 90.
            const int inner = b->width()
                              - 2
                                    * (b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                                        + b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
            const QFontMetrics metrics(b->font());
            // Measures what is visible: an escaped "&&" is drawn as one character, and a space
            // left at a break takes up no visible room.
            for (const QString& line : lines)
                QVERIFY2(metrics.horizontalAdvance(QString(line).replace(u"&&"_s, u"&"_s).trimmed()) <= inner,
                    qPrintable(line));
        }
        // "&" is shown, not taken as a keyboard mnemonic.
        QVERIFY(page.button(1)->text().contains(u"R&&D"_s));
    }

    void choicePageKeys()
    {
        CDlgTab02 page;
        page.setChoices(choicesWithRightAt(2));
        QSignalSpy escapes(&page, &CDlgTab02::escapePressed);
        QSignalSpy answers(&page, &CDlgTab02::answered);
        // Button 2 holds the right choice, so an accepted Return or Enter would certainly emit an
        // answer. On this page only the mouse answers in these tests; Escape is sent to a button
        // but reported by the page.
        QTest::keyClick(page.button(2), Qt::Key_Return);
        QTest::keyClick(page.button(2), Qt::Key_Enter);
        QCOMPARE(answers.size(), 0);
        QCOMPARE(escapes.size(), 0);
        QTest::keyClick(page.button(5), Qt::Key_Escape);
        QCOMPARE(escapes.size(), 1);
        QCOMPARE(answers.size(), 0);
    }

    // ---- spelling page ----

    void spellingHintAndInputFollowTheCard()
    {
        CDlgTab03 page;
        QCOMPARE(page.objectName(), u"dlg317"_s);
        QVERIFY(page.hint()->isReadOnly());
        QVERIFY(page.hint()->text().isEmpty());

        page.setAnswerWord(u"apple"_s);
        QCOMPARE(page.hint()->text(), u"a▯▯▯▯"_s);
        QTest::keyClicks(page.input(), u"appl"_s);

        // A new card empties the input, also without an answer.
        page.setAnswerWord(u"ice cream"_s);
        QVERIFY(page.input()->text().isEmpty());
        // The hint keeps the first letter and shows one box for every further character, spaces
        // included: "ice cream" has nine characters, giving "i" and eight boxes.
        QCOMPARE(page.hint()->text(), u"i▯▯▯▯▯▯▯▯"_s);

        QTest::keyClicks(page.input(), u"ice"_s);
        page.clear();
        QVERIFY(page.input()->text().isEmpty());
        QVERIFY(page.hint()->text().isEmpty());
        QVERIFY(page.answerWord().isEmpty());
    }

    void spellingIsJudged_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<int>("result");
        // The rows fix the comparison rule: letter case and outer white space are ignored, while
        // inner spaces and hyphens have to match. An empty input is judged wrong rather than
        // ignored.
        QTest::addRow("as stored") << u"apple"_s << u"apple"_s << Trigger::Enter << 1;
        QTest::addRow("capitals") << u"apple"_s << u"APPLE"_s << Trigger::Click << 1;
        QTest::addRow("spaces around") << u"apple"_s << u"  Apple \t"_s << Trigger::EnterOnButton << 1;
        QTest::addRow("capitals in the stored word") << u"New York"_s << u"new york"_s << Trigger::Enter << 1;
        QTest::addRow("inner spacing differs") << u"ice cream"_s << u"ice  cream"_s << Trigger::Enter << 0;
        QTest::addRow("hyphen missing") << u"well-known"_s << u"well known"_s << Trigger::Click << 0;
        QTest::addRow("nothing typed") << u"apple"_s << QString() << Trigger::Enter << 0;
        QTest::addRow("another word") << u"apple"_s << u"apples"_s << Trigger::Click << 0;
    }

    void spellingIsJudged()
    {
        QFETCH(QString, word);
        QFETCH(QString, typed);
        QFETCH(Trigger, trigger);
        CDlgTab03 page;
        page.setAnswerWord(word);
        QSignalSpy answers(&page, &CDlgTab03::answered);
        QTest::keyClicks(page.input(), typed);
        switch (trigger) {
        case Trigger::Enter:
            QTest::keyClick(page.input(), Qt::Key_Return);
            break;
        // Unlike the choice buttons, the decide button accepts Enter. This case sends Key_Enter
        // and the one above Key_Return, so both key codes are covered.
        case Trigger::EnterOnButton:
            QTest::keyClick(page.decideButton(), Qt::Key_Enter);
            break;
        case Trigger::Click:
            QTest::mouseClick(page.decideButton(), Qt::LeftButton);
            break;
        }
        // One action has to give one signal, even if both the input and the button could react to
        // Enter. The text sent is the stored word, so "new york" typed still reports "New York".
        QCOMPARE(answers.size(), 1);
        QTEST(answers[0][0].toInt(), "result");
        QCOMPARE(answers[0][1].toString(), word);
    }

    void decideDoesNothingOffThePageOrWithoutAWord()
    {
        CDlgTab03 page;
        QSignalSpy answers(&page, &CDlgTab03::answered);
        // No answer word is set yet, so typing and pressing Return has nothing to be judged
        // against.
        QTest::keyClicks(page.input(), u"apple"_s);
        QTest::keyClick(page.input(), Qt::Key_Return);
        QCOMPARE(answers.size(), 0);

        QuestionKind selected = QuestionKind::ForeignToJapanese;
        // The lambda captures selected by reference, so the assignments below change what the page
        // sees without another call to the setter. The page therefore has to ask the source at
        // every decision. Other tests set no source and still get answers, so a page without one
        // is not restricted.
        page.setSelectedKindSource([&selected] { return selected; });
        // The word has to be set before typing, because setAnswerWord() empties the input.
        page.setAnswerWord(u"apple"_s);
        QTest::keyClicks(page.input(), u"apple"_s);
        QTest::mouseClick(page.decideButton(), Qt::LeftButton);
        selected = QuestionKind::Browse;
        QTest::keyClick(page.input(), Qt::Key_Return);
        QCOMPARE(answers.size(), 0);

        selected = QuestionKind::JapaneseToForeign;
        // The text typed earlier survived both ignored attempts, so Return alone is now judged as
        // right.
        QTest::keyClick(page.input(), Qt::Key_Return);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers[0][0].toInt(), 1);
    }

    void spellingEscape()
    {
        CDlgTab03 page;
        page.setAnswerWord(u"apple"_s);
        QSignalSpy escapes(&page, &CDlgTab03::escapePressed);
        QSignalSpy answers(&page, &CDlgTab03::answered);
        QTest::keyClicks(page.input(), u"app"_s);
        QTest::keyClick(page.input(), Qt::Key_Escape);
        QCOMPARE(escapes.size(), 1);
        QCOMPARE(answers.size(), 0);
        // Escape ends the run; the card and what was typed stay.
        QCOMPARE(page.input()->text(), u"app"_s);
    }

    // ---- answer pop-up ----

    void popupPaintsPictureAndAnswer_data()
    {
        QTest::addColumn<int>("judgement");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("red");
        QTest::addRow("right") << 1 << u":/art/ring.png"_s << false;
        QTest::addRow("wrong") << 0 << u":/art/plaster.png"_s << true;
    }

    void popupPaintsPictureAndAnswer()
    {
        QFETCH(int, judgement);
        QFETCH(QString, picture);
        QFETCH(bool, red);

        CDlgPopup popup(u"りんご"_s, judgement);
        QCOMPARE(popup.windowTitle(), u"答え"_s);
        QCOMPARE(popup.pictureResource(), picture);
        QCOMPARE(popup.textColor(), red ? QColor(255, 0, 0) : QColor(Qt::black));
        // Margins are 10 at the sides, 20 at the top and 45 at the bottom: a 400 by 200 pop-up
        // would give a 380 by 135 rectangle at (10, 20).
        QCOMPARE(popup.textRect(), popup.rect().adjusted(10, 20, -10, -45));
        QCOMPARE(CDlgPopup::textFont().pixelSize(), 32);

        popup.show();
        // Both images use RGB32, so the comparison below is between plain colours without alpha.
        // Widget coordinates are used directly as image pixels, which holds at a device pixel
        // ratio of 1.
        const QImage shot = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);

        const QPixmap art(picture);
        QCOMPARE(art.size(), QSize(128, 128));
        QImage expected(CDlgPopup::kPictureBlock, CDlgPopup::kPictureBlock, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is read, so all drawing is
            // finished by then.
            QPainter p(&expected);
            p.drawPixmap(QPoint(0, 0), art);
        }
        QCOMPARE(shot.copy(expected.rect()), expected);

        // The answer is centred above the button row, right of the picture.
        const QRect text = popup.textRect();
        // Starts beside the picture block, so that dark or red pixels of the picture are not
        // counted as text.
        const QRect rightOfPicture(
            CDlgPopup::kPictureBlock, text.top(), text.right() - CDlgPopup::kPictureBlock, text.height());
        const InkCount ink = inkIn(shot, rightOfPicture);
        if (red) {
            QVERIFY(ink.red > 50);
            QCOMPARE(ink.dark, 0);
        } else {
            QVERIFY(ink.dark > 50);
            QCOMPARE(ink.red, 0);
        }
        // Leaves a band of about 120 pixels around the centre of the text rectangle free for ink.
        // Three full-width characters at 32 pixels take 96, or 48 to either side, so a shift of
        // more than about 12 pixels reaches a strip that has to be empty.
        const QRect leftHalf(
            rightOfPicture.left(), text.top(), text.center().x() - 60 - rightOfPicture.left(), text.height());
        const QRect rightHalf(text.center().x() + 60, text.top(), text.right() - text.center().x() - 60, text.height());
        QCOMPARE(inkIn(shot, leftHalf).red + inkIn(shot, leftHalf).dark, 0);
        QCOMPARE(inkIn(shot, rightHalf).red + inkIn(shot, rightHalf).dark, 0);
        QCOMPARE(shot.pixelColor(shot.width() - 3, 3), QColor(Qt::white));
    }

    void popupWrapsALongAnswer()
    {
        // At 32 pixels a character, these 26 characters would need about 832 pixels on one line.
        const QString longText = u"とても長い答えの文章がここに入って一行には収まらない"_s;
        CDlgPopup popup(longText, 0);
        popup.show();
        const QImage shot = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect text = popup.textRect();
        const int lineHeight = QFontMetrics(CDlgPopup::textFont()).height();
        // Red on the second line proves the wrap; nothing strays past the rectangle's sides.
        QVERIFY(inkIn(shot, QRect(CDlgPopup::kPictureBlock, text.top() + lineHeight, text.width() - 130,
                                qMin(lineHeight, text.bottom() - text.top() - lineHeight)))
                    .red
                > 0);
        // The strips cover the side margins exactly. textRect() starts at x = 10, so the left
        // strip is 0 to 9; it ends 11 pixels before the image width, so the right strip fills the
        // last ten columns.
        QCOMPARE(inkIn(shot, QRect(0, text.top(), 10, text.height())).red, 0);
        QCOMPARE(inkIn(shot, QRect(text.right() + 1, text.top(), 10, text.height())).red, 0);
    }

    void popupCloses_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // Key 0 stands for a mouse click on OK instead of a key press.
        QTest::addRow("OK clicked") << 0 << int(QDialog::Accepted);
        QTest::addRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::addRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }

    void popupCloses()
    {
        QFETCH(int, key);
        ScriptedDialogService dialogs;
        QWidget owner;
        // The handler has to be queued before ShowAnswer() is called, since it supplies the input
        // that closes the pop-up. Its negative codes cannot be confused with Accepted (1) or
        // Rejected (0): -1 is another dialog type, -2 the wrong text or judgement, -3 a dialog
        // still open after the input.
        dialogs.onNextDialog([key](QDialog& dialog) {
            auto* popup = qobject_cast<CDlgPopup*>(&dialog);
            if (!popup)
                return -1;
            if (popup->answerText() != u"apple"_s || popup->judgement() != 0)
                return -2;
            if (key == 0)
                QTest::mouseClick(findControl<QPushButton>(dialog, 1), Qt::LeftButton);
            else
                QTest::keyClick(&dialog, static_cast<Qt::Key>(key));
            // Visibility is checked first because a dialog's result starts at 0, so one that is
            // still open would look like a rejection.
            return dialog.isVisible() ? -3 : dialog.result();
        });
        QTEST(CDlgPopup::ShowAnswer(&owner, u"apple"_s, 0), "result");
        QCOMPARE(dialogs.dialogTitles(), QStringList{u"答え"_s});
        // An empty queue shows that the handler really ran, and the single title above shows that
        // only one dialog appeared.
        QCOMPARE(dialogs.pendingHandlers(), 0);
    }
};

// Supplies main() with an application object, which widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(TestQuizPages)
#include "tst_quizpages.moc"
