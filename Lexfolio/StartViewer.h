#pragma once

#include <QString>

// The results viewer's program file in a program folder: "Markscope" ("Markscope.exe" on
// Windows).
QString viewerProgramPath(const QString& programFolder);

// What "成績表示(グラフ付)(&G)" does: starts the results viewer from the program's folder, without
// arguments and without waiting for it. When it is missing or can't start, says so
// ("Markscope を起動できません。", caption "エラー") and returns false.
bool StartViewer(const QString& programFolder);
