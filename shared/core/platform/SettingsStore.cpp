#include "core/platform/SettingsStore.h"

#include <atomic>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace SettingsStore {

namespace {
std::atomic<Program> g_running{Program::StudyProgram};
} // namespace

QString applicationName(Program program)
{
    switch (program) {
    case Program::Viewer:
        return u"Markscope"_s;
    case Program::Editor:
        return u"Lexedit"_s;
    case Program::StudyProgram:
        break;
    }
    return u"Lexfolio"_s;
}

void setRunningProgram(Program program)
{
    g_running.store(program);
}

Program runningProgram()
{
    return g_running.load();
}

std::unique_ptr<QSettings> open(Program program)
{
    return std::make_unique<QSettings>(QString::fromUtf16(kOrganization), applicationName(program));
}

std::unique_ptr<QSettings> studyProgram()
{
    return open(Program::StudyProgram);
}

std::unique_ptr<QSettings> own()
{
    return open(runningProgram());
}

QString userGroup(const QString& firstName)
{
    return QString::fromUtf16(kUserGroup) + u'/' + firstName;
}

QString lastUserNameKey()
{
    return userGroup(QString::fromUtf16(kLastUserName));
}

QString userRegistryPath()
{
    return u"Software\\"_s + QString::fromUtf16(kOrganization) + u'\\' + applicationName(Program::StudyProgram) + u'\\'
           + QString::fromUtf16(kUserGroup);
}

} // namespace SettingsStore

RunningProgramScope::RunningProgramScope(SettingsStore::Program program)
    : m_previous(SettingsStore::runningProgram())
{
    SettingsStore::setRunningProgram(program);
}

RunningProgramScope::~RunningProgramScope()
{
    SettingsStore::setRunningProgram(m_previous);
}
