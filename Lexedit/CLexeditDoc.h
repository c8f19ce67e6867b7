#pragma once

#include "core/authoring/DictionaryWriter.h"
#include "core/platform/DataTree.h"
#include "gui/MessageService.h"
#include "Lexedit/DictionaryCheck.h"
#include "Lexedit/WordTableModel.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

namespace lexedit {

// The word list being edited: its words (the table model), its title and language texts, the
// file it came from and how it is stored, and the undo stack every change goes through. Opens
// dictionaries, tables and other trainers' word lists through the dictionary tools' own readers;
// saves only what the study program's loader takes, atomically and never over another
// dictionary without asking.
class CLexeditDoc final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CLexeditDoc)

public:
    // The caption of the editor's messages.
    static QString programName();

    // paths: the data tree (the default is the machine's).
    explicit CLexeditDoc(const DataPaths& paths, QObject* parent = nullptr);
    ~CLexeditDoc() override;

    const DataPaths& paths() const { return m_paths; }
    WordTableModel& model() { return m_model; }
    const WordTableModel& model() const { return m_model; }
    QUndoStack& undoStack() { return m_undoStack; }
    bool isModified() const { return !m_undoStack.isClean(); }

    QString title() const { return m_title; }
    QString wordLanguage() const { return m_wordLanguage; }
    QString meaningLanguage() const { return m_meaningLanguage; }
    // Undoable; typing in one field merges into one step.
    void changeTitle(const QString& title);
    void changeWordLanguage(const QString& text);
    void changeMeaningLanguage(const QString& text);

    // The dictionary file the list is saved to by "上書き保存", empty when it has none yet (a new
    // list, or one read from a table or another trainer's file).
    QString filePath() const { return m_filePath; }
    // The name the list came from, without folder and extension ("" for a new list).
    QString sourceName() const { return m_sourceName; }
    DictionaryStorage storage() const { return m_storage; }

    // An empty list with a title.
    void newList(const QString& title = {});
    // Reads a dictionary (.dic, plain or encoded), a table (.csv, .tsv), a KVTML file or an Anki
    // text export. The language texts choose the KVTML languages. On failure says why and keeps
    // the list as it was.
    bool openFile(const QString& path);
    // What the reader said about the file last opened (each at its row where it has one).
    const QList<DictionaryProblem>& readerWarnings() const { return m_readerWarnings; }

    // The problems the list has now, the reader's warnings first.
    QList<DictionaryProblem> check() const;

    enum class SaveResult { Saved, Refused, Cancelled, Failed };
    // Saves as a dictionary at path. Refused (with a message) when the study program would not load
    // it; asks before replacing a file other than the list's own one (Cancelled when not allowed).
    SaveResult saveDictionary(const QString& path, DictionaryStorage storage);
    // Writes the list as a CSV table that a spreadsheet opens and the dictionary tools read back.
    bool exportTable(const QString& path);

    // Where "名前を付けて保存" starts: the data tree's Dictionary/ folder and a name from the list.
    QString suggestedSavePath() const;

signals:
    void headerChanged();
    // A file was opened, a new list made or the list saved: the file name may have changed.
    void fileChanged();
    // A save was refused for these problems; the view shows them.
    void saveRefused(const QList<DictionaryProblem>& problems);

private:
    void pushHeaderChange(int field, const QString& before, const QString& after, QString CLexeditDoc::*member);
    void takeList(QList<WordEntry> entries, const QString& title, const QString& path, const QString& sourceName,
        DictionaryStorage storage);
    // Publishes bytes at path through the tree-file layer; replace: a file already there may go.
    // 0 or the errno of the failure.
    static int writeFile(const QString& path, const QByteArray& bytes, bool replace);
    // Asks before a file other than the list's own is replaced; false when the teacher says no.
    bool mayReplace(const QString& path) const;

    DataPaths m_paths;
    QUndoStack m_undoStack;
    WordTableModel m_model;
    QString m_title;
    QString m_wordLanguage;
    QString m_meaningLanguage;
    QString m_filePath;
    QString m_sourceName;
    DictionaryStorage m_storage = DictionaryStorage::Plain;
    QList<DictionaryProblem> m_readerWarnings;
};

// Shows an editor message with the editor's name as caption.
MessageAnswer tellTeacher(const QString& text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);

} // namespace lexedit
