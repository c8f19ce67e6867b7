#include "Lexfolio/StartViewer.h"

#include "gui/MessageService.h"

#include <QDir>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace lexfolio {

QString viewerProgramPath(const QString& programFolder)
{
#ifdef Q_OS_WIN
    const QString name = u"Markscope.exe"_s;
#else
    const QString name = u"Markscope"_s;
#endif
    return QDir(programFolder).filePath(name);
}

bool StartViewer(const QString& programFolder)
{
    // The viewer finds the learner and the records itself.
    if (QProcess::startDetached(viewerProgramPath(programFolder), {}))
        return true;
    showMessage(u"エラー"_s, u"Markscope を起動できません。"_s, MessageIcon::Warning);
    return false;
}

QString editorProgramPath(const QString& programFolder)
{
#ifdef Q_OS_WIN
    const QString name = u"Lexedit.exe"_s;
#else
    const QString name = u"Lexedit"_s;
#endif
    return QDir(programFolder).filePath(name);
}

bool StartEditor(const QString& programFolder)
{
    // The editor finds the data tree itself and saves into its Dictionary/ folder, which the
    // study program watches.
    if (QProcess::startDetached(editorProgramPath(programFolder), {}))
        return true;
    showMessage(u"エラー"_s, u"単語集エディタを起動できません。"_s, MessageIcon::Warning);
    return false;
}

} // namespace lexfolio
