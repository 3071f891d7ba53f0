#pragma once
// Get_DocHead: the heading printed above a document of a type. The optional file 采矿权公文文头.txt of
// the program folder (GBK) overrides it line by line: "[type]：heading" or "[type]:heading".

#include <QString>
#include <QStringList>

namespace documents {

/// The file name of the heading overrides in the program folder.
QString docHeadFileName();

/// The heading of the type from the lines of an override file: at the first line (trimmed) whose
/// part before its separator equals "[" + type + "]" exactly, everything after the separator
/// (possibly empty). The separator is the first full-width colon "：", else the first ASCII ":";
/// lines with neither are skipped. No match: the type itself.
QString docHeadFromLines(const QStringList& lines, const QString& type);

/// Get_DocHead: docHeadFromLines over the program folder's file; the type itself when the file is
/// missing or cannot be read.
QString Get_DocHead(const QString& type);

}  // namespace documents
