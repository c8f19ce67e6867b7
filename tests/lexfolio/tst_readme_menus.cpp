#include "Lexfolio/LexfolioCommands.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace lexfolio;

namespace {

// "ツール(&T)" as the README writes it: "ツール".
QString withoutAccelerator(QString text)
{
    static const QRegularExpression accelerator(u"\\(&.\\)$"_s);
    return text.remove(accelerator);
}

// For each command id, the top-level menu that holds it (at any depth).
void collectMenus(const QList<MenuItem>& items, const QString& top, QHash<int, QString>& menuOf)
{
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command)
            menuOf.insert(item.id, top);
        else if (item.kind == MenuItem::Kind::Popup)
            collectMenus(item.items, top, menuOf);
    }
}

} // namespace

// The README leads a learner to a command as "MENU → "command text""; for the study program's
// commands that menu must be the one the command is in.
class ReadmeMenusTest final : public QObject
{
    Q_OBJECT

private slots:
    void menuPathsOfTheStudyProgram()
    {
        QFile readme(qEnvironmentVariable("LEXFOLIO_SOURCE_DIR") + u"/README.md"_s);
        QVERIFY2(readme.open(QIODevice::ReadOnly), qPrintable(readme.fileName()));
        const QString text = QString::fromUtf8(readme.readAll());

        QHash<int, QString> menuOf;
        for (const MenuItem& top : LexfolioCommands::mainMenu())
            if (top.kind == MenuItem::Kind::Popup)
                collectMenus(top.items, withoutAccelerator(top.text), menuOf);
        QHash<QString, int> idOfText;
        for (const Command& c : LexfolioCommands::commands())
            if (!c.text.isEmpty())
                idOfText.insert(c.text, c.id);

        static const QRegularExpression path(u"(\\S+)\\s*→\\s*\"([^\"]+)\""_s);
        int checked = 0;
        for (auto it = path.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto id = idOfText.constFind(m.captured(2));
            if (id == idOfText.constEnd() || !menuOf.contains(*id))
                continue; // another program's command
            const QString menu = m.captured(1).remove(u'(');
            QVERIFY2(menu == menuOf.value(*id),
                qPrintable(u"README: %1 → \"%2\", but it is under %3"_s.arg(menu, m.captured(2), menuOf.value(*id))));
            ++checked;
        }
        QVERIFY2(checked > 0, "no menu path of the study program found in the README");
    }
};

QTEST_MAIN(ReadmeMenusTest)
#include "tst_readme_menus.moc"
