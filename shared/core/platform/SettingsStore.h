#pragma once

#include <memory>
#include <QString>

class QSettings;

// The one way into the programs' settings stores, and every key name they use. Each program keeps
// its own "Workspace" (window, toolbars, look) in its own store; the learners and their settings
// live in the study program's store, which the viewer reads (through Regbox, as the study program's
// outside readers do).
namespace SettingsStore {

enum class Program {
    StudyProgram, // QSettings("Tessel", "Lexfolio"): HKCU\Software\Tessel\Lexfolio on Windows
    Viewer, // QSettings("Tessel", "Markscope")
    Editor, // QSettings("Tessel", "Lexedit")
};

inline constexpr char16_t kOrganization[] = u"Tessel";
QString applicationName(Program program);

// The program whose "Workspace" the running process writes: set once at start by the program;
// the study program until then (its tests build its windows without an application object).
void setRunningProgram(Program program);
Program runningProgram();

std::unique_ptr<QSettings> open(Program program);
// The study program's store: "User/LastUserName" and "User/<first name>/<setting>".
std::unique_ptr<QSettings> studyProgram();
// The running program's own store, for its "Workspace".
std::unique_ptr<QSettings> own();

// ---- Keys of either program's own store ----
inline constexpr char16_t kApplicationLook[] = u"Workspace/ApplicationLook";
inline constexpr char16_t kToolBars[] = u"Workspace/ToolBars";
inline constexpr char16_t kDockState[] = u"Workspace/DockState";
inline constexpr char16_t kStatusBar[] = u"Workspace/StatusBar";
inline constexpr char16_t kMainWindowRect[] = u"Workspace/WindowPlacement/MainWindowRect";
// The folder the last import took its files from, where the next import's dialog opens.
inline constexpr char16_t kImportFolder[] = u"Workspace/ImportFolder";

// ---- Keys of the study program's store ----
// The section of the learners; a learner's ten settings are in "User/<first name>". The value
// names of the ten settings are listed once, in UserSettings.cpp.
inline constexpr char16_t kUserGroup[] = u"User";
inline constexpr char16_t kLastUserName[] = u"LastUserName";
// "User/<first name>".
QString userGroup(const QString& firstName);
// "User/LastUserName".
QString lastUserNameKey();
// The same section as Regbox names it: "Software\Tessel\Lexfolio\User".
QString userRegistryPath();

} // namespace SettingsStore

// Keeps SettingsStore::runningProgram() at a value for a scope (tests, the viewer's start).
class RunningProgramScope
{
public:
    explicit RunningProgramScope(SettingsStore::Program program);
    ~RunningProgramScope();
    RunningProgramScope(const RunningProgramScope&) = delete;
    RunningProgramScope& operator=(const RunningProgramScope&) = delete;

private:
    SettingsStore::Program m_previous;
};
