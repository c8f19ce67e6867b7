/*
 * Holds one word list and carries it between files and memory. openFile picks a reader by suffix
 * and content, and each successful reading ends in takeList, which swaps the whole state and
 * starts an empty undo history. Saving runs the other way: check, body, image, a trial reading of
 * that image, the question about replacing, then writeFile. Header edits go through
 * pushHeaderChange onto the same undo stack as the words, so the stack's clean mark tells whether
 * the list is modified.
 */
#include "Lexedit/CLexeditDoc.h"

#include "core/authoring/DictionaryTable.h"
#include "core/authoring/TableExport.h"
#include "core/authoring/VocabularyExport.h"
#include "core/authoring/VocabularyImport.h"
#include "core/dictionary/DicHeader.h"
#include "core/dictionary/DictionaryReader.h"
#include "core/platform/TreeFile.h"
#include "Lexedit/HeaderChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace lexedit {

namespace {

QList<WordEntry> entriesOf(const QList<TableRow>& rows)
{
    QList<WordEntry> entries;
    entries.reserve(rows.size());
    for (const TableRow& row : rows)
        entries.append(row.entry);
    return entries;
}

bool looksLikeDictionary(const QByteArray& bytes)
{
    // When the check fails for length alone, it is repeated on a copy padded with zero bytes to
    // one byte more than DicHeader::kSize. A dictionary cut off inside its header is so still
    // taken for one and reported as broken, instead of being read as a text list. Files that end
    // before the magic bytes do are not padded.
    const DicHeader::Check check = DicHeader::check(bytes);
    return check == DicHeader::Check::Ok
           || (check == DicHeader::Check::TooShort && bytes.size() >= DicHeader::kMagicOffset + DicHeader::kMagicBytes
               && DicHeader::check(bytes + QByteArray(DicHeader::kSize + 1 - bytes.size(), '\0'))
                      == DicHeader::Check::Ok);
}

bool looksLikeXml(const QByteArray& bytes)
{
    // The first 512 bytes are enough to decide, however large the file. White space before the
    // first tag is skipped, but after a UTF-8 byte order mark the "<" must follow at once.
    const QByteArray head = bytes.left(512).trimmed();
    return head.startsWith("<?xml") || head.startsWith("<kvtml") || head.startsWith("\xEF\xBB\xBF<");
}

QString sameFile(const QString& path)
{
    const QFileInfo info(path);
    // The canonical path resolves symbolic links, so two names of one file compare equal. It is
    // empty for a file that does not exist, hence the absolute path in that case.
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

} // namespace

MessageAnswer tellTeacher(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    return showMessage(CLexeditDoc::programName(), text, icon, buttons);
}

QString CLexeditDoc::programName()
{
    return u"単語集エディタ"_s;
}

CLexeditDoc::CLexeditDoc(const DataPaths& paths, QObject* parent)
    : QObject(parent)
    , m_paths(paths)
    , m_model(m_undoStack)
{
}

// Members are destroyed in reverse order of declaration, so m_model would go before m_undoStack.
CLexeditDoc::~CLexeditDoc()
{
    // The commands point into the model: clear them before it goes.
    m_undoStack.clear();
}

// Wraps one text field in an undo command. The setter given to the command stores the text and
// announces it; QUndoStack::push runs the command's redo at once, so the callers do not assign the
// member themselves. field is an index into names and must be 0 to 2.
void CLexeditDoc::pushHeaderChange(int field, const QString& before, const QString& after, QString CLexeditDoc::*member)
{
    // An unchanged text leaves no undo step and does not make the list count as modified.
    if (before == after)
        return;
    static const QString names[] = {u"タイトルの変更"_s, u"単語の言語の変更"_s, u"意味の言語の変更"_s};
    m_undoStack.push(new HeaderChange(field, names[field], before, after, [this, member](const QString& text) {
        this->*member = text;
        emit headerChanged();
    }));
}

void CLexeditDoc::changeTitle(const QString& title)
{
    pushHeaderChange(0, m_title, title, &CLexeditDoc::m_title);
}

void CLexeditDoc::changeWordLanguage(const QString& text)
{
    pushHeaderChange(1, m_wordLanguage, text, &CLexeditDoc::m_wordLanguage);
}

void CLexeditDoc::changeMeaningLanguage(const QString& text)
{
    pushHeaderChange(2, m_meaningLanguage, text, &CLexeditDoc::m_meaningLanguage);
}

// Replaces the list as a whole. The language texts are left alone: they are choices for the next
// KVTML import and carry over from list to list.
void CLexeditDoc::takeList(QList<WordEntry> entries, const QString& title, const QString& path,
    const QString& sourceName, DictionaryStorage storage)
{
    // The old commands refer to rows of the old list, so they go before the model is refilled.
    m_undoStack.clear();
    m_model.resetEntries(std::move(entries));
    m_title = title;
    m_filePath = path;
    m_sourceName = sourceName;
    m_storage = storage;
    m_undoStack.setClean();
    // Signalled after every field is set, because the view's slots read the title and run check()
    // straight away.
    emit headerChanged();
    emit fileChanged();
}

void CLexeditDoc::newList(const QString& title)
{
    // Cleared before takeList: its fileChanged makes the view call check(), which would otherwise
    // put the last file's warnings on the new list.
    m_readerWarnings.clear();
    takeList({}, title.left(DicHeader::kMaxTitleUnits), {}, {}, DictionaryStorage::Plain);
}

bool CLexeditDoc::openFile(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        tellTeacher(u"ファイルを開けませんでした。\n%1"_s.arg(QDir::toNativeSeparators(path)), MessageIcon::Error);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const QString name = info.completeBaseName();
    const QString suffix = info.suffix().toLower();
    QList<DictionaryProblem> warnings;

    // Either sign is enough: a damaged .dic file gets the dictionary error message, and a
    // dictionary under another suffix is recognised by its header.
    if (suffix == u"dic"_s || looksLikeDictionary(bytes)) {
        // Read as the viewer reads: a list the study program refuses (too few words, an empty
        // meaning) still opens, so that the teacher can mend it.
        WordList words;
        QString title;
        const Status read = readDictionary(bytes, words, title, DictionaryReading::Viewer);
        showMessages(read.messages);
        if (read.value != 0) {
            tellTeacher(u"辞書を開けませんでした。ファイルが辞書ではないか、壊れています。\n%1"_s.arg(
                            QDir::toNativeSeparators(path)),
                MessageIcon::Error);
            return false;
        }
        QList<WordEntry> entries;
        entries.reserve(words.count());
        // WordList counts its words from 1, so the loop includes count() itself.
        for (int i = 1; i <= words.count(); ++i)
            entries.append(words.copyAt(i));
        // The storage form is taken from the header, so that the document knows whether the list
        // came encoded.
        const DicHeader header = DicHeader::read(bytes);
        m_readerWarnings.clear();
        takeList(std::move(entries), title, info.absoluteFilePath(), name,
            header.encoded ? DictionaryStorage::Encoded : DictionaryStorage::Plain);
        return true;
    }

    QList<TableRow> rows;
    QString title = name;
    std::optional<TableError> error;
    if (suffix == u"csv"_s || suffix == u"tsv"_s) {
        error = DictionaryTable::readFile(path, rows);
    } else if (looksLikeXml(bytes)) {
        KvtmlDocument document;
        // The language fields above the table choose the languages here, so they have to be filled
        // in before the file is opened.
        error = importKvtml(bytes, KvtmlChoice{m_wordLanguage.trimmed(), m_meaningLanguage.trimmed()}, document);
        if (!error) {
            if (document.readAsLatin1)
                warnings.append({-1, -1,
                    u"このファイルは UTF-8 と書かれていますが、UTF-8 ではありません。ISO-8859-1 として読みました。"_s,
                    false});
            rows = std::move(document.rows);
            if (!document.title.isEmpty())
                title = document.title;
        }
    } else {
        // Whatever is neither a dictionary, a table by suffix, nor XML by content is tried as Anki
        // text.
        error = importAnkiText(bytes, AnkiChoice{}, rows);
    }
    if (error) {
        // A line of 0 or less means that the error has no place in the file, and the message
        // leaves it out.
        const QString where = error->line > 0 ? u"%1 行目: "_s.arg(error->line) : QString();
        tellTeacher(u"ファイルを単語集として読めませんでした。\n%1\n%2%3"_s.arg(
                        QDir::toNativeSeparators(path), where, error->message),
            MessageIcon::Warning);
        return false;
    }
    // Set before takeList, whose fileChanged leads to a check that includes these warnings.
    m_readerWarnings = warnings;
    // The path stays empty, so that saving does not write a dictionary over the imported table;
    // the name is kept for suggestedSavePath.
    takeList(entriesOf(rows), title.left(DicHeader::kMaxTitleUnits), {}, name, DictionaryStorage::Plain);
    return true;
}

QList<DictionaryProblem> CLexeditDoc::check() const
{
    QList<DictionaryProblem> problems = m_readerWarnings;
    problems.append(DictionaryCheck::run(m_model.entries(), m_title));
    return problems;
}

QString CLexeditDoc::suggestedSavePath() const
{
    if (!m_filePath.isEmpty())
        return m_filePath;
    // The name of the source file comes before the title, so an imported "unit1.csv" is suggested
    // as "unit1.dic".
    QString name = m_sourceName.isEmpty() ? m_title.trimmed() : m_sourceName;
    // A title may hold what a file name cannot.
    static const QString kNotInNames = u"/\\:*?\"<>|"_s;
    // Each forbidden or control character becomes an underscore: "A/B: 1" turns into "A_B_ 1".
    for (QChar& c : name)
        if (kNotInNames.contains(c) || c.unicode() < 0x20)
            c = u'_';
    // A leading dot would hide the file on Unix systems, so such a name is replaced, as an empty
    // one is.
    if (name.isEmpty() || name.startsWith(u'.'))
        name = u"新しい単語集"_s;
    // The parts are joined as they are, so dictionaryFolder must end with a separator.
    return m_paths.dictionaryFolder + name + u".dic"_s;
}

bool CLexeditDoc::mayReplace(const QString& path) const
{
    if (!QFileInfo::exists(path))
        return true;
    // Saving over the list's own file needs no question, even when it is reached by a different
    // path or a link.
    if (!m_filePath.isEmpty() && sameFile(path) == sameFile(m_filePath))
        return true;
    return tellTeacher(u"「%1」はすでにあります。\n置き換えますか？"_s.arg(QFileInfo(path).fileName()),
               MessageIcon::Warning, MessageButtons::YesNo)
           == MessageAnswer::Yes;
}

int CLexeditDoc::writeFile(const QString& path, const QByteArray& bytes, bool replace)
{
    const QFileInfo info(path);
    const DataTree tree = DataTree::holding(info.absolutePath());
    // The writer returns false when either the bytes or the permissions fail.
    TreeFile written = TreeFile::publish(tree, tree.relativePath(info.absoluteFilePath()),
        replace ? TreeFile::Naming::Replace : TreeFile::Naming::NoReplace,
        [&bytes](TreeFile& out) { return out.write(bytes) && out.setPermissions(0664); });
    // A failure without an error number is given as EIO, because the callers take 0 for success.
    if (!written.isOpen())
        return written.error() ? written.error() : EIO;
    // Every learner of the machine reads the dictionaries, and other teachers mend them.
    written.grantUsersAccess(true);
    return 0;
}

CLexeditDoc::SaveResult CLexeditDoc::saveDictionary(const QString& path, DictionaryStorage storage)
{
    const QList<DictionaryProblem> problems = check();
    // Warnings alone do not stop a save; a problem that refuses does.
    if (DictionaryCheck::refuses(problems)) {
        // Sent before the message box, so that the problem list is already filled behind it.
        emit saveRefused(problems);
        tellTeacher(u"このままでは学習プログラムが読み込めないため、保存できません。\n"
                    u"問題の一覧をクリックすると、その単語へ移動します。"_s,
            MessageIcon::Warning);
        return SaveResult::Refused;
    }
    QByteArray body;
    if (formatDictionaryBody(m_model.entries(), body) != DictionaryWriteError::None) {
        emit saveRefused(problems);
        return SaveResult::Refused;
    }
    QByteArray image;
    const DictionaryWriteError made = makeDictionaryImage(m_title, body, storage, image);
    // The plain body is no longer needed and is let go before the trial reading builds a second
    // list.
    body = QByteArray();
    // Kept apart from the other errors because the teacher has a way on: saving without encoding.
    if (made == DictionaryWriteError::EncodingFailed) {
        tellTeacher(u"辞書を暗号化できませんでした。暗号化ライブラリ (%1) が見つかりません。\n"
                    u"暗号化せずに保存してください。"_s.arg(u"Codexa"_s),
            MessageIcon::Warning);
        return SaveResult::Failed;
    }
    if (made != DictionaryWriteError::None) {
        tellTeacher(u"辞書を作れませんでした。"_s, MessageIcon::Warning);
        return SaveResult::Failed;
    }
    // What is put in place is what the study program has just been seen to load; the loader's
    // own messages stay off the screen.
    {
        WordList loaded;
        QString loadedTitle;
        // Read in Study mode, not the lenient Viewer mode of openFile. The word count and the
        // title are compared too, so an image that loads but has lost something is not saved.
        const int result = readDictionary(image, loaded, loadedTitle, DictionaryReading::Study).value;
        if (result != 0 || loaded.count() != m_model.count() || loadedTitle != m_title) {
            tellTeacher(u"作った辞書を学習プログラムが読み込めないため、保存しませんでした（結果 %1）。"_s.arg(result),
                MessageIcon::Error);
            return SaveResult::Failed;
        }
    }
    // Asked last, so that nobody is asked to give up a file for a list that cannot be saved
    // anyway.
    if (!mayReplace(path))
        return SaveResult::Cancelled;
    const int error = writeFile(path, image, QFileInfo::exists(path));
    if (error != 0) {
        tellTeacher(u"ファイルを保存できませんでした。\n%1\n%2"_s.arg(
                        QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))),
            MessageIcon::Error);
        return SaveResult::Failed;
    }
    // The document takes on the new path and becomes clean only after the write has succeeded; a
    // failed save leaves the list modified under its old name.
    m_filePath = QFileInfo(path).absoluteFilePath();
    m_sourceName = QFileInfo(path).completeBaseName();
    m_storage = storage;
    m_undoStack.setClean();
    emit fileChanged();
    return SaveResult::Saved;
}

// Writes a copy and leaves the path, the storage form and the clean mark alone, so a list that has
// only been exported still counts as modified.
bool CLexeditDoc::exportTable(const QString& path)
{
    if (!mayReplace(path))
        return false;
    // The format follows the name: KVTML for Parley and KWordQuiz, Anki's notes in plain text, or a
    // table that a spreadsheet opens and lexdic build reads back.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A name with another suffix, or none, gets the CSV table.
    const QByteArray bytes = suffix == u"kvtml"_s ? toKvtml(m_title, m_model.entries())
                             : suffix == u"txt"_s ? toAnkiText(m_model.entries())
                                                  : toCsvTable(m_model.entries());
    const int error = writeFile(path, bytes, QFileInfo::exists(path));
    if (error != 0) {
        tellTeacher(u"ファイルを保存できませんでした。\n%1\n%2"_s.arg(
                        QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))),
            MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace lexedit
