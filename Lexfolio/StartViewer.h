#pragma once

#include <QString>

namespace lexfolio {

// The results viewer's program file in a program folder: "Markscope" ("Markscope.exe" on
// Windows).
QString viewerProgramPath(const QString& programFolder);

// What "成績表示(グラフ付)(&G)" does: starts the results viewer from the program's folder, without
// arguments and without waiting for it. When it is missing or can't start, says so
// ("Markscope を起動できません。", caption "エラー") and returns false.
bool StartViewer(const QString& programFolder);

// The word-list editor's program file in a program folder: "Lexedit" ("Lexedit.exe" on Windows).
QString editorProgramPath(const QString& programFolder);

// What "単語集エディタ(&E)" does: starts the word-list editor as the viewer is started. When it is
// missing or can't start, says so ("単語集エディタを起動できません。", caption "エラー") and returns false.
bool StartEditor(const QString& programFolder);

} // namespace lexfolio
