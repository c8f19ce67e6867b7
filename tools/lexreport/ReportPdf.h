#pragma once

#include "lexreport/ClassReport.h"

#include <QString>

// The class report as an A4 landscape PDF: one page or more per dictionary, a table of learners
// with the report's columns, in the IPA Gothic face so that Japanese names and words show. Needs a
// QGuiApplication (offscreen is enough). False when the file cannot be written.
bool writeClassReportPdf(const QList<DictionaryReport>& reports, const QString& path, const QString& subtitle);
