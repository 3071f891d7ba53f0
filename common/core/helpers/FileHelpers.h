#pragma once
// File and path helpers the screens share. Paths may use "/" or "\" as separator; the last one of
// either kind counts.

#include "common/core/ui/Message.h"

#include <QString>

namespace files {

/// True when the path names a file that can be opened for reading. One trailing separator is
/// removed first. A folder, a missing file or a file that cannot be read give false.
bool FileExists(const QString& path);

/// The file's length in bytes; -1 when it is no readable file.
qint64 GetFileLength(const QString& path);

/// The folder part of a path: the text before the last separator, with the separator appended when
/// that text has two characters or fewer ("C:\a.mdb" gives "C:\", "/a.mdb" gives "/"; a name without
/// separator gives "/").
QString StripFileName(const QString& path);

/// The file name part of a path: the text after the last separator; the whole text when there is none.
QString StripPathName(const QString& path);

/// The text before the last separator ("C:\a.mdb" gives "C:"); empty when there is none.
QString GetFileDir(const QString& path);

/// The name with its extension replaced: the text up to and including the last "." anywhere in the
/// name, then the extension ("C:\data.old\abc" with "mdb" gives "C:\data.mdb"); name + "." + extension
/// when the name holds no ".". extension is given without its point.
QString ChangeFileExt(const QString& name, const QString& extension);

/// Copies source over target. On failure gives the refusal "磁盘读取出错！请检查文件是否存在。" (title
/// "读盘错误", no icon), leaving the target as it was (the copy replaces it only once complete).
/// Copying a file onto itself succeeds without touching it.
ui::Refusal SafeFileCopy(const QString& source, const QString& target);

}  // namespace files
