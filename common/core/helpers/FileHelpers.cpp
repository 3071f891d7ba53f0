/*
 * Splits paths at the last separator of either kind, tests files by opening them, and copies one
 * file over another. The path functions work on the text alone and never touch the disk. The copy
 * first passes the same readability test that the length query uses, and both of its failure
 * points give the same refusal.
 */
#include "common/core/helpers/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace files {

namespace {

qsizetype lastSeparator(const QString& path) {
  return qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

QString withoutTrailingSeparator(const QString& path) {
  // A path of one character is kept, so "/" does not become an empty text.
  if (path.size() > 1 && (path.endsWith(u'\\') || path.endsWith(u'/'))) return path.chopped(1);
  return path;
}

ui::Refusal readError() {
  return ui::Message{QStringLiteral("磁盘读取出错！请检查文件是否存在。"), QStringLiteral("读盘错误"),
                     ui::MsgIcon::None};
}

// Writes the copy beside the target and replaces the target only once it is complete, so a failed
// copy leaves the old target intact.
bool copyReplacing(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  char buffer[64 * 1024];
  for (;;) {
    const qint64 n = in.read(buffer, sizeof buffer);
    // Each early return destroys the QSaveFile without a commit, which discards the partial copy.
    if (n < 0) return false;
    if (n == 0) break;
    if (out.write(buffer, n) != n) return false;
  }
  return out.commit();
}

}  // namespace

bool FileExists(const QString& path) {
  const QString file = withoutTrailingSeparator(path);
  if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
  QFile f(file);
  // isFile() says nothing about read permission, so the file is opened; the destructor closes it.
  return f.open(QIODevice::ReadOnly);
}

qint64 GetFileLength(const QString& path) {
  if (!FileExists(path)) return -1;
  return QFileInfo(withoutTrailingSeparator(path)).size();
}

QString StripFileName(const QString& path) {
  const qsizetype sep = lastSeparator(path);
  if (sep < 0) return QStringLiteral("/");
  const QString folder = path.left(sep);
  // For "C:\a.mdb" sep is 2 and folder "C:", which on Windows means the drive's current folder,
  // not its root.
  return folder.size() <= 2 ? folder + path.at(sep) : folder;
}

QString StripPathName(const QString& path) {
  const qsizetype sep = lastSeparator(path);
  return sep < 0 ? path : path.mid(sep + 1);
}

QString GetFileDir(const QString& path) {
  const qsizetype sep = lastSeparator(path);
  return sep < 0 ? QString() : path.left(sep);
}

QString ChangeFileExt(const QString& name, const QString& extension) {
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return name + u'.' + extension;
  return name.left(dot + 1) + extension;
}

ui::Refusal SafeFileCopy(const QString& source, const QString& target) {
  if (!FileExists(source)) return readError();
  const QFileInfo to(target);
  // canonicalFilePath() is empty for a missing file, so existence is tested first.
  if (to.exists() && to.canonicalFilePath() == QFileInfo(source).canonicalFilePath()) return {};
  if (!copyReplacing(source, target)) return readError();
  return {};
}

}  // namespace files
