#pragma once

#include <QList>
#include <QString>

namespace markscope {

// The record files of one folder as the file list shows them, and their deletion.

// One listed file.
struct TestDataFile
{
    QString fileName; // without folder
    QString timeText; // last write, local time, "yyyy/MM/dd HH:mm:ss"
    qint64 size = 0; // bytes
    bool sound = false; // the viewer shows it (shownRecordFiles)

    // "正常" or "異常".
    QString judgement() const;
};

// Every "*.dat" file of folder (ending with '/'; the extension in any case), sorted by name as
// the viewer's blocks are, so that the rows never move between two openings; an empty or missing
// folder gives an empty list.
QList<TestDataFile> listTestDataFiles(const QString& folder);

// The size with "," between groups of three digits ("1,234,567"), "-" before a negative one.
QString groupedSize(qint64 size);

// Deletes folder + fileName. Refuses, deleting nothing, when fileName is not a plain file name
// (empty, ".", "..", a separator, a NUL) or does not name a file directly in folder (a folder,
// a missing file, a link, or anything below a folder component that is a link). True when the
// file is gone.
bool deleteTestDataFile(const QString& folder, const QString& fileName);

} // namespace markscope
