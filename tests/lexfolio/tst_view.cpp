/*
 * Checks the study form in a plain main window that has the program's command table but not the
 * real frame. For each case init writes the ten-word dictionary "Alpha" and builds a new window;
 * loading it is left to the case, through the same box and button a learner uses. The helpers
 * address controls by number, and action() refreshes the command states before handing an action
 * out. expectMessage() empties the message list after its check, so a later test for "no message"
 * covers only what came since.
 */
#include "core/authoring/DictionaryWriter.h"
#include "gui/ApplicationLook.h"
#include "gui/CommandTable.h"
#include "gui/FontSubstitutes.h"
#include "gui/UpDownControl.h"
#include "Lexfolio/CDlgTab01.h"
#include "Lexfolio/CDlgTab02.h"
#include "Lexfolio/CLexfolioDoc.h"
#include "Lexfolio/CLexfolioView.h"
#include "Lexfolio/LexfolioCommands.h"
#include "lexfolio/StudyFixture.h"
#include "support/MockClock.h"
#include "support/ScriptedMessages.h"
#include "support/TestWords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace Qt::StringLiterals;
using namespace lexfolio;
namespace Cmd = LexfolioCommands;
using View = CLexfolioView;

namespace {

// Ten words whose alphabetical and frequency orders differ from their number order:
// alphabetically first is number 7 (apple), last number 6 (plum); most frequent first is
// number 2, least frequent first number 6.
QList<WordEntry> sampleWords()
{
    const QStringList words = {u"kiwi"_s, u"grape"_s, u"melon"_s, u"lemon"_s, u"fig"_s, u"plum"_s, u"apple"_s,
        u"date"_s, u"pear"_s, u"cherry"_s};
    // Numbers 2 and 4 share the highest frequency and 6 and 9 the lowest. The expected first
    // words, 2 and 6, therefore also fix that equal frequencies keep the lower number in front.
    const int frequencies[] = {3, 4, 2, 4, 3, 1, 2, 3, 1, 2};
    QList<WordEntry> entries;
    for (int i = 0; i < words.size(); ++i) {
        WordEntry e;
        // Numbers start at 1, so as long as the list is in number order a word's number is also
        // its position.
        e.number = i + 1;
        e.word = words[i];
        e.meaning = u"意味"_s + QString::number(i + 1);
        e.wordForm = 1;
        e.partOfSpeech = 1;
        e.frequency = frequencies[i];
        e.section = u"第%1課"_s.arg(i + 1);
        e.occurrence = u"p.%1"_s.arg(i + 1);
        // The ^ signs enclose the word in question and are not shown: number 5 appears on the
        // example page as "An fig a day."
        e.example = u"An ^%1^ a day."_s.arg(words[i]);
        e.exampleTranslation = u"一日一個の^意味%1^。"_s.arg(i + 1);
        entries.append(e);
    }
    return entries;
}

} // namespace

// Most cases work with a window that is never shown. Those that ask isVisible(), wait for a
// drawing or send keys to an active window have to show it first.
class TestView final : public QObject
{
    Q_OBJECT

    std::optional<StudyFixture<View>> m_study;

    void writeDictionary(const QString& name, const QList<WordEntry>& entries, const QString& title = u"テスト辞書"_s)
    {
        // The leading :: is needed, because this member has the same name as the library function
        // and would otherwise hide it.
        QCOMPARE(::writeDictionary(m_study->doc->paths().dictionaryFolder + name + u".dic"_s, title, entries,
                     DictionaryStorage::Plain),
            DictionaryWriteError::None);
    }

    // A frame stand-in: a main window with the study program's command table.
    void makeView(QSize clientArea = {}) { m_study->plainWindow(clientArea); }

    // Fields are text edits, line edits or labels, and each kind has its own way to give its text.
    // A control of another kind reads as empty, just like an empty field.
    QString text(int id) const
    {
        QWidget* w = m_study->view->control<QWidget>(id);
        if (auto* edit = qobject_cast<QTextEdit*>(w))
            return edit->toPlainText();
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return {};
    }
    // Works for line edits only, that is for the fields the learner types in.
    void setText(int id, const QString& value) { m_study->view->control<QLineEdit>(id)->setText(value); }
    void click(int id) { m_study->view->control<QPushButton>(id)->click(); }
    // The name is typed and not picked from the list, so a dictionary that is not listed, or not
    // there at all, can be asked for too.
    void load(const QString& name)
    {
        m_study->view->control<QComboBox>(View::kDictionaryChoiceId)->setEditText(name);
        click(View::kLoadId);
    }
    QAction* action(int id)
    {
        m_study->commands->updateAll();
        return m_study->commands->action(id);
    }
    UpDownControl* spin() const { return m_study->view->control<UpDownControl>(View::kStepSpinId); }
    // Seven texts in fixed order: number, word, meaning, word form, part of speech and the two
    // reference lines. An empty card therefore equals QStringList(7).
    QStringList cardFields() const
    {
        QStringList fields;
        for (const int id : {View::kNumberId, View::kWordId, View::kMeaningId, View::kWordFormId, View::kPartOfSpeechId,
                 View::kReference1Id, View::kReference2Id})
            fields.append(text(id));
        return fields;
    }
    // Asks the window and not the application, so it also answers for a window that is not active.
    // Inner and outer widgets count too, since an editable combo box may hand the focus to the
    // line edit inside it.
    bool focusIn(QWidget* w) const
    {
        QWidget* f = m_study->window->focusWidget();
        return f && (f == w || w->isAncestorOf(f) || f->isAncestorOf(w));
    }
    void expectMessage(const QString& caption, const QString& message, MessageIcon icon)
    {
        // Without this check last() would be called on an empty list. The text that was expected
        // is named, so the failure can be understood.
        QVERIFY2(!m_study->messages.shown().isEmpty(), qPrintable(u"no message, expected "_s + message));
        const MessageRequest& last = m_study->messages.shown().last();
        QCOMPARE(last.text, message);
        QCOMPARE(last.caption, caption);
        QCOMPARE(last.icon, icon);
        m_study->messages.clear();
    }

private slots:
    // Done once, before the first view is built, so that every view finds the substitute fonts.
    void initTestCase() { registerFontSubstitutes(); }

    void init()
    {
        m_study.emplace();
        // Written before the window is built, so the dictionary folder is not empty when the view
        // first looks at it.
        writeDictionary(u"Alpha"_s, sampleWords());
        makeView();
        // Whatever the data tree's creation had to say is not the view's.
        m_study->messages.clear();
    }

    void cleanup() { m_study.reset(); }

    void startsWithoutDictionary()
    {
        QCOMPARE(cardFields(), QStringList(7));
        QCOMPARE(m_study->view->examplePage()->example(), QString());
        QCOMPARE(m_study->view->choices(), ChoiceSet());
        QCOMPARE(text(View::kStepCountId), u"1"_s);
        QCOMPARE(spin()->minimum(), 1);
        // With nothing loaded the step range shrinks to 1 to 1; a loaded dictionary raises the
        // upper end to its word count.
        QCOMPARE(spin()->maximum(), 1);
        QVERIFY(focusIn(m_study->view->control<QComboBox>(View::kDictionaryChoiceId)));
        // Asked with isHidden(), because isVisible() is false for every control of a window that
        // has not been shown.
        QVERIFY(m_study->view->control<QProgressBar>(View::kProgressId)->isHidden());
        QVERIFY(m_study->view->control<QCheckBox>(View::kShowWordId)->isChecked());
        QVERIFY(m_study->view->control<QCheckBox>(View::kShowMeaningId)->isChecked());
        QVERIFY(!m_study->view->testMode());
        QVERIFY(m_study->view->buzzer());

        // Every step is refused with the same warning while nothing is loaded.
        for (const int id : {View::kNextId, View::kPreviousId, View::kJumpId}) {
            click(id);
            expectMessage(u"注意"_s, u"データがありません。"_s, MessageIcon::Warning);
        }
        // Still nothing is loaded, yet the message is now the one about the test: the mode is
        // checked before the data.
        m_study->view->StartTest();
        click(View::kJumpId);
        expectMessage(u"注意"_s, u"テストモードでは無効です。"_s, MessageIcon::Warning);
    }

    void choiceBoxFromDictionaryFolder_data()
    {
        QTest::addColumn<QStringList>("more");
        QTest::addRow("one dictionary") << QStringList{};
        QTest::addRow("three dictionaries") << QStringList{u"gamma"_s, u"Beta"_s};
    }
    void choiceBoxFromDictionaryFolder()
    {
        QFETCH(QStringList, more);
        // "gamma" is written before "Beta", so the order expected below cannot be the order of
        // creation.
        for (const QString& name : more)
            writeDictionary(name, numberedWords(8));

        // The box is filled while drawing, so the window has to be on the screen.
        m_study->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->window.get()));
        // The first drawing fills the box.
        QTRY_VERIFY(!m_study->doc->dictionaryListChanged);
        auto* choice = m_study->view->control<QComboBox>(View::kDictionaryChoiceId);
        QCOMPARE(choice->currentText(), m_study->doc->dictionaryNames.front());
        // A single dictionary is only shown as the box's text; the drop-down list stays empty.
        if (more.isEmpty()) {
            QCOMPARE(choice->count(), 0);
        } else {
            QStringList items;
            for (int i = 0; i < choice->count(); ++i)
                items.append(choice->itemText(i));
            QCOMPARE(items, (QStringList{u"Alpha"_s, u"Beta"_s, u"gamma"_s}));
        }

        click(View::kLoadId);
        // The button loads the name that stands in the box, although nothing was chosen by hand.
        QCOMPARE(m_study->doc->currentDictionaryName, m_study->doc->dictionaryNames.front());
        QVERIFY(m_study->doc->words().count() > 0);
        QVERIFY(m_study->messages.shown().isEmpty());

        // An import sets the flag again: the next drawing lists the new dictionary.
        writeDictionary(u"Delta"_s, numberedWords(8));
        m_study->doc->dictionaryListChanged = true;
        m_study->doc->updateAllViews();
        QTRY_VERIFY(!m_study->doc->dictionaryListChanged);
        QVERIFY(choice->findText(u"Delta"_s) >= 0);
    }

    // A dictionary copied in or deleted while the program runs refills the box without a
    // restart; a folder left empty gets the bundled samples again, and the status bar says so.
    void dictionaryFolderIsWatched()
    {
        const QString folder = m_study->doc->paths().dictionaryFolder;
        const QString bundled = m_study->doc->paths().startFolder + u"Dictionary/"_s;
        QVERIFY(QDir().mkpath(bundled));
        // The sample is a copy of Alpha, taken while Alpha still exists, so it can really be
        // loaded at the end.
        QVERIFY(QFile::copy(folder + u"Alpha.dic"_s, bundled + u"Sample_EN-JP.dic"_s));
        m_study->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->window.get()));
        // Waits for the first filling, so that what happens next can only come from watching the
        // folder.
        QTRY_VERIFY(!m_study->doc->dictionaryListChanged);
        auto* choice = m_study->view->control<QComboBox>(View::kDictionaryChoiceId);
        QCOMPARE(choice->currentText(), u"Alpha"_s);

        writeDictionary(u"Beta"_s, numberedWords(8));
        // News of a change in a folder arrives through the event loop and with some delay, hence
        // the long limit.
        QTRY_VERIFY_WITH_TIMEOUT(choice->findText(u"Beta"_s) >= 0, 5000);
        QVERIFY(!m_study->doc->dictionaryListChanged);

        QVERIFY(QFile::remove(folder + u"Alpha.dic"_s));
        QVERIFY(QFile::remove(folder + u"Beta.dic"_s));
        // Removing Alpha alone leaves Beta; only when both are gone is the folder empty and the
        // sample copied in and selected.
        QTRY_COMPARE_WITH_TIMEOUT(choice->currentText(), u"Sample_EN-JP"_s, 5000);
        QVERIFY(QFile::exists(folder + u"Sample_EN-JP.dic"_s));
        QCOMPARE(m_study->window->statusBar()->currentMessage(),
            u"辞書フォルダーに辞書がなかったため、サンプル辞書をコピーしました。"_s);
        click(View::kLoadId);
        QCOMPARE(m_study->doc->currentDictionaryName, u"Sample_EN-JP"_s);
        QVERIFY(m_study->messages.shown().isEmpty());
    }

    void loadOutcomes()
    {
        load(u"Alpha"_s);
        QVERIFY(m_study->messages.shown().isEmpty());
        // The last line counts the other occurrences: frequency 3 less the one shown gives 2. The
        // reference line before it joins dictionary title and section with a blank.
        QCOMPARE(cardFields(), (QStringList{u"1"_s, u"kiwi"_s, u"意味1"_s, u"原形"_s, u"名詞"_s, u"テスト辞書 第1課"_s,
                                   u"p.1　（他2回）"_s}));
        QCOMPARE(text(View::kLoadedNameId), u"Alpha"_s);
        QCOMPARE(spin()->maximum(), 10);
        QCOMPARE(text(View::kStepCountId), u"1"_s);
        // After loading, the focus is on the Next button, so the learner can go straight on.
        QVERIFY(focusIn(m_study->view->control<QPushButton>(View::kNextId)));

        // The same name again keeps position, order and card.
        m_study->view->Order(SortOrder::AlphabetAscending);
        // Order and position now both differ from those of a fresh load, so loading again by
        // mistake would be noticed.
        click(View::kNextId);
        const QStringList card = cardFields();
        load(u"Alpha"_s);
        expectMessage(u"注意"_s, u"データ読み込み済みです。"_s, MessageIcon::Warning);
        QCOMPARE(cardFields(), card);
        QCOMPARE(m_study->doc->words().sortOrder(), SortOrder::AlphabetAscending);

        // A failed load empties card and name; pressing again with that name tries again.
        load(u"Later"_s);
        // A failed load may give more than one message. This one has to be among them, and the
        // next line requires it to be the last.
        QVERIFY(m_study->messages.texts().contains(u"再度選択して読み込みボタンを押してください。"_s));
        expectMessage(u"注意"_s, u"再度選択して読み込みボタンを押してください。"_s, MessageIcon::Warning);
        QCOMPARE(cardFields(), QStringList(7));
        QCOMPARE(text(View::kLoadedNameId), QString());
        QCOMPARE(spin()->maximum(), 1);
        QVERIFY(!action(Cmd::kNumberAscending)->isEnabled());

        // Created only now, under the name that failed a moment ago. The failed name must not
        // count as loaded, or this load would be refused as a repetition.
        writeDictionary(u"Later"_s, numberedWords(12), u"後"_s);
        load(u"Later"_s);
        QVERIFY(m_study->messages.shown().isEmpty());
        QCOMPARE(text(View::kWordId), u"w1"_s);
        // The words of this dictionary have no section, so the blank after the title remains.
        QCOMPARE(text(View::kReference1Id), u"後 "_s);
        QCOMPARE(spin()->maximum(), 12);
        // A newly loaded dictionary starts in number order, although Alpha had been put in
        // alphabetical order before.
        QCOMPARE(m_study->doc->words().sortOrder(), SortOrder::NumberAscending);
        QVERIFY(action(Cmd::kNumberAscending)->isChecked());
    }

    void cardLines_data()
    {
        QTest::addColumn<int>("wordForm");
        QTest::addColumn<int>("partOfSpeech");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("wordFormLabel");
        QTest::addColumn<QString>("partOfSpeechLabel");
        QTest::addColumn<QString>("occurrenceLine");

        // The occurrence line adds frequency - 1 as the number of other places: 3 gives 2 and 2
        // gives 1, while 1 and 0 add nothing.
        QTest::addRow("three occurrences") << 2 << 5 << 3 << u"過去"_s << u"動詞"_s << u"p.1　（他2回）"_s;
        QTest::addRow("one occurrence") << 7 << 10 << 1 << u"最上級"_s << u"間投詞"_s << u"p.1"_s;
        QTest::addRow("frequency 0, codes 0") << 0 << 0 << 0 << QString() << QString() << u"p.1"_s;
        // Word forms end at 7 and parts of speech at 10. Codes outside the tables, 0 included,
        // give an empty label.
        QTest::addRow("codes past the tables") << 8 << 11 << 2 << QString() << QString() << u"p.1　（他1回）"_s;
    }
    void cardLines()
    {
        QFETCH(int, wordForm);
        QFETCH(int, partOfSpeech);
        QFETCH(int, frequency);
        QList<WordEntry> entries = numberedWords(8);
        // Entry 0 is the word shown right after loading, so no step is needed before the
        // comparison.
        entries[0].wordForm = wordForm;
        entries[0].partOfSpeech = partOfSpeech;
        entries[0].frequency = frequency;
        entries[0].occurrence = u"p.1"_s;
        writeDictionary(u"Codes"_s, entries);

        load(u"Codes"_s);
        QTEST(text(View::kWordFormId), "wordFormLabel");
        QTEST(text(View::kPartOfSpeechId), "partOfSpeechLabel");
        QTEST(text(View::kReference2Id), "occurrenceLine");
    }

    void nextAndPreviousAtTheEnds()
    {
        load(u"Alpha"_s);
        const QStringList first = cardFields();
        click(View::kPreviousId);
        expectMessage(u"情報"_s, u"最初のデータです。"_s, MessageIcon::Information);
        QCOMPARE(cardFields(), first);

        // From word 1, four steps lead to number 5.
        setText(View::kStepCountId, u"4"_s);
        click(View::kNextId);
        QCOMPARE(text(View::kNumberId), u"5"_s);
        QCOMPARE(text(View::kWordId), u"fig"_s);
        QCOMPARE(m_study->view->examplePage()->example(), u"An fig a day."_s);
        // More steps than words are left: the card stops on the last word, then refuses.
        setText(View::kStepCountId, u"99999999999"_s);
        // The count does not fit into a 32-bit integer, yet it has to act as a very large step and
        // not as an unusable one.
        click(View::kNextId);
        QCOMPARE(text(View::kNumberId), u"10"_s);
        const QStringList last = cardFields();
        click(View::kNextId);
        expectMessage(u"情報"_s, u"最後のデータです。"_s, MessageIcon::Information);
        QCOMPARE(cardFields(), last);

        // 10 - 7 = 3; another seven steps would pass the beginning and stop at 1.
        setText(View::kStepCountId, u"7"_s);
        click(View::kPreviousId);
        QCOMPARE(text(View::kNumberId), u"3"_s);
        click(View::kPreviousId);
        QCOMPARE(text(View::kNumberId), u"1"_s);
        // Stopping short at an end is silent. The message comes only when the card already stood
        // there.
        QVERIFY(m_study->messages.shown().isEmpty());
    }

    void unusableStepCountBecomesOne_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addRow("zero") << u"0"_s;
        QTest::addRow("empty") << QString();
        QTest::addRow("not a number") << u"abc"_s;
        QTest::addRow("negative") << u"-3"_s;
    }
    void unusableStepCountBecomesOne()
    {
        QFETCH(QString, steps);
        load(u"Alpha"_s);
        setText(View::kStepCountId, steps);
        click(View::kNextId);
        // The field is corrected to 1 and the step is still made: word 1 goes to 2 and, further
        // down, back to 1.
        QCOMPARE(text(View::kStepCountId), u"1"_s);
        QCOMPARE(text(View::kNumberId), u"2"_s);

        // Entered again, because the step before has replaced it with 1.
        setText(View::kStepCountId, steps);
        click(View::kPreviousId);
        QCOMPARE(text(View::kStepCountId), u"1"_s);
        QCOMPARE(text(View::kNumberId), u"1"_s);
    }

    void jump_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("word");
        // The typed number is brought into the range 1 to 10: 0 and -5 give 1, 999 gives 10.
        // Digits at the front are enough, so "7th" gives 7, and text without any counts as too
        // small.
        QTest::addRow("inside") << u"4"_s << u"lemon"_s;
        QTest::addRow("zero") << u"0"_s << u"kiwi"_s;
        QTest::addRow("negative") << u"-5"_s << u"kiwi"_s;
        QTest::addRow("above the count") << u"999"_s << u"cherry"_s;
        QTest::addRow("leading digits") << u"7th"_s << u"apple"_s;
        QTest::addRow("not a number") << u"x"_s << u"kiwi"_s;
    }
    void jump()
    {
        QFETCH(QString, typed);
        load(u"Alpha"_s);
        // The number is looked up in list order, whatever the ordering.
        m_study->view->Order(SortOrder::Random1);
        setText(View::kNumberId, typed);
        click(View::kJumpId);
        QTEST(text(View::kWordId), "word");
        // The field then shows the number of the word reached, not what was typed.
        QCOMPARE(text(View::kNumberId), QString::number(m_study->doc->words().current().number));
        QVERIFY(m_study->messages.shown().isEmpty());
    }

    void jumpRefusedDuringTest()
    {
        load(u"Alpha"_s);
        action(Cmd::kTestMode)->trigger();
        setText(View::kNumberId, u"5"_s);
        click(View::kJumpId);
        expectMessage(u"注意"_s, u"テストモードでは無効です。"_s, MessageIcon::Warning);
        // The refused jump leaves the run at its first word.
        QCOMPARE(m_study->doc->words().currentPosition(), 1);
    }

    void jumpToMissingNumberKeepsCard()
    {
        QList<WordEntry> entries = numberedWords(8);
        entries[4].number = 50; // no word carries 5
        writeDictionary(u"Gap"_s, entries);
        load(u"Gap"_s);
        // Moves to word 2 first, so that keeping the card can be told from falling back to the
        // first word.
        click(View::kNextId);
        setText(View::kNumberId, u"5"_s);
        click(View::kJumpId);
        QCOMPARE(text(View::kWordId), u"w2"_s);
        // 5 lies within the eight words but belongs to none of them, so the field returns to the
        // number of the card shown.
        QCOMPARE(text(View::kNumberId), u"2"_s);
    }

    void orderingCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("firstNumber"); // 0: a random order
        QTest::addColumn<int>("sortMark");
        QTest::addColumn<int>("frequencyMark"); // 0: none

        QTest::addRow("番号の昇順") << Cmd::kNumberAscending << 1 << Cmd::kNumberAscending << 0;
        QTest::addRow("番号の降順") << Cmd::kNumberDescending << 10 << Cmd::kNumberDescending << 0;
        QTest::addRow("アルファベットの昇順") << Cmd::kAlphabetAscending << 7 << Cmd::kAlphabetAscending << 0;
        QTest::addRow("アルファベットの降順") << Cmd::kAlphabetDescending << 6 << Cmd::kAlphabetDescending << 0;
        QTest::addRow("ランダム１") << Cmd::kRandom1 << 0 << Cmd::kRandom1 << 0;
        QTest::addRow("ランダム２") << Cmd::kRandom2 << 0 << Cmd::kRandom2 << 0;
        // The frequency orders have a mark of their own, and the mark in the other group stands at
        // number ascending meanwhile.
        QTest::addRow("頻出度の高い順") << Cmd::kFrequencyHighFirst << 2 << Cmd::kNumberAscending
                                        << Cmd::kFrequencyHighFirst;
        QTest::addRow("頻出度の低い順") << Cmd::kFrequencyLowFirst << 6 << Cmd::kNumberAscending
                                        << Cmd::kFrequencyLowFirst;
    }
    void orderingCommands()
    {
        QFETCH(int, command);
        QFETCH(int, firstNumber);
        QFETCH(int, sortMark);
        QFETCH(int, frequencyMark);
        const int sortCommands[] = {Cmd::kNumberAscending, Cmd::kNumberDescending, Cmd::kAlphabetAscending,
            Cmd::kAlphabetDescending, Cmd::kRandom1, Cmd::kRandom2};
        const int frequencyCommands[] = {Cmd::kFrequencyHighFirst, Cmd::kFrequencyLowFirst};

        for (const int id : sortCommands)
            QVERIFY(!action(id)->isEnabled());
        load(u"Alpha"_s);
        setText(View::kStepCountId, u"3"_s);
        // Goes to position 4, so the return to the first word can be seen.
        click(View::kNextId);

        action(command)->trigger();
        const WordEntry& first = m_study->doc->words().at(1);
        // A random order has no word that must come first, so only the position and the card are
        // checked for it.
        if (firstNumber != 0)
            QCOMPARE(first.number, firstNumber);
        QCOMPARE(m_study->doc->words().currentPosition(), 1);
        QCOMPARE(text(View::kNumberId), QString::number(first.number));
        QCOMPARE(text(View::kWordId), first.word);
        for (const int id : sortCommands) {
            QVERIFY(action(id)->isEnabled());
            QCOMPARE(action(id)->isChecked(), id == sortMark);
        }
        for (const int id : frequencyCommands)
            QCOMPARE(action(id)->isChecked(), id == frequencyMark);

        // The marked command again changes nothing in the order, it only returns to the first word.
        QList<int> order;
        for (int p = 1; p <= m_study->doc->words().count(); ++p)
            order.append(m_study->doc->words().at(p).number);
        click(View::kNextId);
        action(command)->trigger();
        QCOMPARE(m_study->doc->words().currentPosition(), 1);
        for (int p = 1; p <= m_study->doc->words().count(); ++p)
            QCOMPARE(m_study->doc->words().at(p).number, order[p - 1]);
    }

    void commandRules()
    {
        for (const int id : {Cmd::kWordSearch, Cmd::kResults, Cmd::kFrequencyHighFirst, Cmd::kFrequencyLowFirst})
            QVERIFY(!action(id)->isEnabled());
        // These two need no dictionary, unlike the word search and the results.
        QVERIFY(action(Cmd::kResultsViewer)->isEnabled());
        QVERIFY(action(Cmd::kTestMode)->isEnabled());
        load(u"Alpha"_s);
        for (const int id : {Cmd::kWordSearch, Cmd::kResults})
            QVERIFY(action(id)->isEnabled());

        QVERIFY(action(Cmd::kBuzzer)->isChecked());
        action(Cmd::kBuzzer)->trigger();
        QVERIFY(!m_study->view->buzzer());
        QVERIFY(!action(Cmd::kBuzzer)->isChecked());
        action(Cmd::kBuzzer)->trigger();
        QVERIFY(action(Cmd::kBuzzer)->isChecked());

        // The signal is how others learn of the mode, so it has to come exactly once for each
        // change.
        QSignalSpy frameCopy(m_study->view, &View::testModeChanged);
        QVERIFY(!action(Cmd::kTestMode)->isChecked());
        action(Cmd::kTestMode)->trigger();
        QVERIFY(m_study->view->testMode());
        QVERIFY(action(Cmd::kTestMode)->isChecked());
        // The user cannot be changed or added during a run; both commands return when it ends.
        QVERIFY(!action(Cmd::kRegisterUser)->isEnabled());
        QVERIFY(!action(Cmd::kChooseUser)->isEnabled());
        action(Cmd::kTestMode)->trigger();
        QVERIFY(action(Cmd::kRegisterUser)->isEnabled());
        QVERIFY(action(Cmd::kChooseUser)->isEnabled());
        QCOMPARE(frameCopy.count(), 2);
        QCOMPARE(frameCopy.at(0).at(0).toBool(), true);
        QCOMPARE(frameCopy.at(1).at(0).toBool(), false);
    }

    void pageVisibility_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("testing");
        QTest::addColumn<bool>("wordShown"); // check box 1011 visible
        QTest::addColumn<bool>("wordChecked");
        QTest::addColumn<bool>("meaningShown"); // check box 1012 visible
        QTest::addColumn<bool>("meaningChecked");
        QTest::addColumn<bool>("stepping"); // 1008 and 1009 visible

        QTest::addRow("例文") << 0 << false << true << true << true << true << true;
        // This page asks for the meaning, so the meaning is switched off; the next one asks for
        // the word and switches that off instead.
        QTest::addRow("問題(日本語)") << 1 << false << true << true << true << false << true;
        QTest::addRow("問題(外国語)") << 2 << false << true << false << true << true << true;
        // During a test the learner's own choices stay on the example page and are overridden
        // on the question pages.
        QTest::addRow("例文, test") << 0 << true << true << false << true << false << true;
        // In a run the check box of the text being asked for disappears, so the learner cannot
        // uncover the answer, and the step buttons go with it.
        QTest::addRow("問題(日本語), test") << 1 << true << true << true << false << false << false;
        QTest::addRow("問題(外国語), test") << 2 << true << false << false << true << true << false;
    }
    void pageVisibility()
    {
        QFETCH(int, tab);
        QFETCH(bool, testing);
        QFETCH(bool, wordShown);
        QFETCH(bool, wordChecked);
        QFETCH(bool, meaningShown);
        QFETCH(bool, meaningChecked);
        QFETCH(bool, stepping);

        // isVisible() is true only when the window and all parents are shown.
        m_study->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->window.get()));
        load(u"Alpha"_s);
        m_study->view->tabs()->setCurrentIndex(tab);
        auto* showWord = m_study->view->control<QCheckBox>(View::kShowWordId);
        auto* showMeaning = m_study->view->control<QCheckBox>(View::kShowMeaningId);
        // Both boxes are clicked so that the learner's choice is the opposite of what the page
        // needs. On tab 1 the clicks leave the word off and the meaning on, and starting the run
        // turns this round to word on and meaning off.
        if (testing) {
            showWord->click();
            showMeaning->click();
            m_study->view->ToggleTestMode();
        }

        // Tabs count from 0 and question kinds from 1, so tab 2 asks kind 3.
        QCOMPARE(m_study->view->questionKind(), static_cast<QuestionKind>(tab + 1));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_study->view->page(i)->isVisible(), i == tab);
        QCOMPARE(showWord->isVisible(), wordShown);
        QCOMPARE(showMeaning->isVisible(), meaningShown);
        QCOMPARE(showWord->isChecked(), wordChecked);
        QCOMPARE(showMeaning->isChecked(), meaningChecked);
        // An unchecked box empties the field on the card.
        QCOMPARE(text(View::kWordId), wordChecked ? u"kiwi"_s : QString());
        QCOMPARE(text(View::kMeaningId), meaningChecked ? u"意味1"_s : QString());
        QCOMPARE(m_study->view->control<QPushButton>(View::kNextId)->isVisible(), stepping);
        QCOMPARE(m_study->view->control<QPushButton>(View::kPreviousId)->isVisible(), stepping);

        // Ending the test shows everything the page shows outside a test.
        if (testing) {
            m_study->view->ToggleTestMode();
            QVERIFY(showWord->isVisible());
            QVERIFY(showMeaning->isVisible());
            QVERIFY(m_study->view->control<QPushButton>(View::kNextId)->isVisible());
        }
    }

    void checkBoxesHideTextsOnly()
    {
        load(u"Alpha"_s);
        m_study->view->control<QCheckBox>(View::kShowWordId)->click();
        QCOMPARE(text(View::kWordId), QString());
        QCOMPARE(text(View::kMeaningId), u"意味1"_s);
        // The box applies to the next word too: the card moves on to number 2 but its word stays
        // blank.
        click(View::kNextId);
        QCOMPARE(text(View::kWordId), QString());
        m_study->view->control<QCheckBox>(View::kShowWordId)->click();
        QCOMPARE(text(View::kWordId), u"grape"_s);
        // Only the display is emptied; the document keeps the word.
        QCOMPARE(m_study->doc->words().current().word, u"grape"_s);
    }

    void titleRule_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("name");
        // A last name beginning with a Latin letter puts the first name in front. The empty middle
        // name still has its blanks on both sides, so two remain.
        QTest::addRow("Latin last name") << u"Ann"_s << QString() << u"Lee"_s << u"Ann  Lee"_s;
        QTest::addRow("small Latin letter") << u"Ann"_s << QString() << u"van Dyke"_s << u"Ann  van Dyke"_s;
        // A middle name brings the order first, middle, last even with a kanji last name.
        QTest::addRow("middle name") << u"太郎"_s << u"M"_s << u"山田"_s << u"太郎 M 山田"_s;
        QTest::addRow("kanji last name") << u"太郎"_s << QString() << u"山田"_s << u"山田 太郎"_s;
        QTest::addRow("kana last name") << u"Ann"_s << QString() << u"やまだ"_s << u"やまだ Ann"_s;
        // Full-width Latin letters do not count as Latin here, so the last name leads.
        QTest::addRow("full-width Latin") << u"Ann"_s << QString() << u"Ｌｅｅ"_s << u"Ｌｅｅ Ann"_s;
    }
    void titleRule()
    {
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, last);
        QFETCH(QString, name);
        m_study->doc->profile.firstName = first;
        m_study->doc->profile.middleName = middle;
        m_study->doc->profile.lastName = last;
        m_study->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->window.get()));
        // The title is set some time after the window appears, so it is polled.
        QTRY_COMPARE(m_study->window->windowTitle(), u"レクスフォリオ　User："_s + name);
    }

    void quietRefreshDoesNotReadAloud()
    {
        QSignalSpy readings(m_study->view, &View::readAloudRequested);
        load(u"Alpha"_s);
        QCOMPARE(readings.count(), 1);
        m_study->view->tabs()->setCurrentIndex(1);
        click(View::kNextId);
        QCOMPARE(readings.count(), 2);
        // The word has taken the kind of the page it was shown on, tab 1 + 1 = 2.
        QCOMPARE(m_study->doc->words().current().readingKind, 2);

        // A settings change: the card is shown again at the next drawing, silently, once.
        m_study->doc->words().current().meaning = u"新しい意味"_s;
        // On this page the meaning is switched off; without the click its field would stay empty
        // and could not be compared.
        m_study->view->control<QCheckBox>(View::kShowMeaningId)->click();
        m_study->doc->quietRefresh = true;
        m_study->view->OnDraw();
        QVERIFY(!m_study->doc->quietRefresh);
        QCOMPARE(text(View::kMeaningId), u"新しい意味"_s);
        QCOMPARE(readings.count(), 2);
        // The first drawing has used up the flag, so a second one has nothing left to do.
        m_study->view->OnDraw();
        QCOMPARE(readings.count(), 2);

        // With nothing loaded a quiet refresh leaves the card empty.
        cleanup();
        init();
        m_study->doc->quietRefresh = true;
        m_study->view->OnDraw();
        QCOMPARE(cardFields(), QStringList(7));
        QVERIFY(!m_study->doc->quietRefresh);
    }

    void speakButtonAndCtrlT()
    {
        QSignalSpy readings(m_study->view, &View::readAloudRequested);
        m_study->window->show();
        // Keyboard shortcuts work only in the active window.
        m_study->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_study->window.get()));
        auto* speak = m_study->view->control<QPushButton>(View::kSpeakId);
        QCOMPARE(speak->size(), QSize(48, 24));
        speak->click();
        QCOMPARE(readings.count(), 1);
        // Sent to the number field, to show that the shortcut also works while the learner is
        // typing. No dictionary is loaded, and the request is made all the same.
        QTest::keyClick(m_study->view->control<QLineEdit>(View::kNumberId), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(readings.count(), 2);
    }

    void clockTicksEverySecond()
    {
        const MockClock clock(QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3)));
        // The text changes once a second, so the limit leaves room for two ticks. The mock time
        // does not advance by itself, so the expected text stays valid.
        QTRY_COMPARE_WITH_TIMEOUT(text(View::kClockId), u"2024年03月09日(土)　07:05:03"_s, 2500);
        QCOMPARE(View::clockText(QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59))), u"2024年03月10日(日)　23:59:59"_s);
    }

    void contextMenuAtPointer()
    {
        m_study->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->window.get()));
        const QPoint local(200, 150);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, m_study->view->mapToGlobal(local));
        // sendEvent() returns while the menu is still open, so the view has to pop it up without
        // waiting for a choice.
        QApplication::sendEvent(m_study->view, &event);
        QMenu* menu = m_study->view->contextMenu();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->title(), u"編集"_s);
        QCOMPARE(menu->pos(), m_study->view->mapToGlobal(local));
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 2);
        // The menu holds the command table's own actions and not copies, so their state is the
        // same as in the menu bar.
        QCOMPARE(items[0], m_study->commands->action(Cmd::kCut));
        QCOMPARE(items[1], m_study->commands->action(Cmd::kPaste));
        menu->close();
    }

    // Over a read-only field the view's menu comes up, not the field's own; a field that takes
    // input keeps its (Japanese) edit menu.
    void contextMenuOverReadOnlyFields()
    {
        m_study->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->window.get()));
        for (const int id : {View::kWordId, View::kMeaningId, View::kReference1Id}) {
            auto* field = m_study->view->control<QTextEdit>(id);
            QVERIFY(field && field->isReadOnly());
            // A text edit gets its mouse events through its viewport, so the event has to go there
            // and its position is counted from there.
            QWidget* target = field->viewport();
            const QPoint local(3, 3);
            QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
            QApplication::sendEvent(target, &event);
            QMenu* menu = m_study->view->contextMenu();
            QVERIFY2(menu && menu->isVisible(), qPrintable(QString::number(id)));
            QCOMPARE(menu->title(), u"編集"_s);
            QCOMPARE(menu->pos(), target->mapToGlobal(local));
            menu->close();
            // The view must have let go of this menu before the next field is tried, or the old
            // one could be taken for the new.
            QTRY_VERIFY(!m_study->view->contextMenu());
        }
        auto* number = m_study->view->control<QLineEdit>(View::kNumberId);
        QCOMPARE(number->contextMenuPolicy(), Qt::DefaultContextMenu);
    }

    void backgroundPicture()
    {
        const QString name = u"bk.jpg"_s;
        m_study->doc->settings.viewBackground = name;
        const QString own = m_study->doc->paths().startFolder + u"Pic/"_s + name;
        const QString shared = m_study->doc->paths().wallpaperFolder + name;
        QImage blue(40, 20, QImage::Format_RGB32);
        blue.fill(QColor(0, 0, 255));
        QVERIFY(blue.save(own, "JPG"));
        // With the picture only under the start folder, that one is used. Once the wallpaper
        // folder has a file of the same name, that one comes first, and the two colours tell them
        // apart.
        QCOMPARE(m_study->view->backgroundPicturePath(), own);

        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        QVERIFY(red.save(shared, "JPG"));
        QCOMPARE(m_study->view->backgroundPicturePath(), shared);

        // Drawn unscaled at the top-left corner.
        const QImage shot = m_study->view->grab().toImage();
        // JPEG does not keep colours exactly, so each channel may be off by up to 39.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
        };
        QVERIFY(near(shot.pixelColor(2, 2), Qt::red));
        // The picture is 40 by 20: (38, 18) lies just inside it, (44, 2) and (2, 24) just outside.
        // Red there would mean it had been stretched or repeated.
        QVERIFY(near(shot.pixelColor(38, 18), Qt::red));
        QVERIFY(!near(shot.pixelColor(44, 2), Qt::red));
        QVERIFY(!near(shot.pixelColor(2, 24), Qt::red));
    }

    void textOnTheWallpaperStaysDarkInEveryLook_data()
    {
        QTest::addColumn<int>("look");
        QTest::addRow("Windows 7") << 219;
        QTest::addRow("Office 2007 black") << 216;
        QTest::addRow("Office XP") << 206;
    }

    void textOnTheWallpaperStaysDarkInEveryLook()
    {
        QFETCH(int, look);
        // Switched before and after the view exists: both must keep the labels readable.
        ApplicationLook::apply(216);
        // The window is built again while the black look is active, so the labels cannot owe their
        // dark colour to the look of an earlier view.
        cleanup();
        init();
        makeView();
        ApplicationLook::apply(look);
        for (const int id : {View::kShowWordId, View::kShowMeaningId, View::kClockId}) {
            QWidget* w = m_study->view->control<QWidget>(id);
            // The value of a colour runs from 0 for black to 255; below 80 is dark enough to read
            // on the picture.
            QVERIFY2(w->palette().color(QPalette::WindowText).value() < 80, qPrintable(w->objectName()));
        }
        // The look belongs to the whole application and would carry over into the next case.
        ApplicationLook::apply(219);
    }

    void formFitsTheFrame()
    {
        // What a 1044 × 720 frame with menu, toolbar and status bar leaves for its view.
        const QSize clientArea(1044, 640);
        cleanup();
        init();
        makeView(clientArea);
        // Too little room for the design size has to lead to a smaller font, and so to a smaller
        // form, not to controls that are cut off.
        QVERIFY(m_study->view->pointSize() < View::kDesignPointSize);
        QCOMPARE(QFontInfo(m_study->view->font()).family(), u"IPAPMincho"_s);
        QVERIFY(m_study->view->width() <= clientArea.width());
        QVERIFY(m_study->view->height() <= clientArea.height());

        m_study->window->resize(clientArea);
        m_study->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_study->window.get()));
        load(u"Alpha"_s);
        const QRect room(QPoint(0, 0), clientArea);
        // Direct children only, since their geometry is counted from the view's corner; deeper
        // ones are placed relative to their own parents.
        for (QWidget* w : m_study->view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A context menu can be a child of the view too, but it is a window of its own and
            // need not lie inside.
            if (qobject_cast<QMenu*>(w))
                continue;
            QVERIFY2(room.contains(w->geometry()), qPrintable(w->objectName()));
        }
        // The choice captions keep the template's size however small the page's layout font gets.
        QCOMPARE(m_study->view->choicePage()->button(1)->font().pointSize(), CDlgTab02::dialogTemplate().pointSize);
        QVERIFY(m_study->view->choicePage()->font().pointSize() <= CDlgTab02::dialogTemplate().pointSize);
        // Every page's controls fit inside the tab control's page area, whatever the page's font.
        const QRect pageArea = m_study->view->page(0)->rect();
        for (int index = 0; index < 3; ++index) {
            // Each page is made current before it is measured, so the checks see it as the learner
            // does.
            m_study->view->tabs()->setCurrentIndex(index);
            QWidget* page = m_study->view->page(index);
            for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isHidden())
                    continue;
                QVERIFY2(pageArea.contains(w->geometry()), qPrintable(page->objectName() + u'/' + w->objectName()));
            }
        }
        // One-line fields show the whole height of their text.
        for (const int id : {View::kWordId, View::kWordFormId, View::kReference1Id}) {
            auto* edit = m_study->view->control<QTextEdit>(id);
            // Compares the height the text needs with the height visible without scrolling; one
            // pixel is allowed for rounding.
            QVERIFY2(
                edit->document()->size().height() <= edit->viewport()->height() + 1, qPrintable(edit->objectName()));
        }
    }
};

QTEST_MAIN(TestView)
#include "tst_view.moc"
