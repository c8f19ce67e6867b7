/*
 * Takes the context menu of one edit field before and after installQtJapanese, so that the change
 * in its first entry can be put down to that call, and then checks a standard Cancel button.
 */
#include "gui/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt's own texts speak Japanese once the translations are in: the edit fields' menu and the
// standard buttons.
class TestTranslations final : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsInJapanese()
    {
        QLineEdit edit(u"abc"_s);
        {
            std::unique_ptr<QMenu> english(edit.createStandardContextMenu());
            QVERIFY(english->actions().first()->text().contains(u"Undo"_s));
        }
        QVERIFY(installQtJapanese(qApp));
        // A menu takes its texts when it is built, so the change shows only in a new one.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QVERIFY2(texts.first().startsWith(u"元に戻す"_s), qPrintable(texts.join(u' ')));
        // Built after the install for the same reason.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QVERIFY2(box.button(QDialogButtonBox::Cancel)->text().contains(u"キャンセル"_s),
            qPrintable(box.button(QDialogButtonBox::Cancel)->text()));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
