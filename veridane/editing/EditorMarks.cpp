/*
 * Turns entries of a check result into what an editor shows, and reads a chosen list line back
 * into its entry's index. errorListLine puts the catalogue index behind a long run of blanks and
 * errorIndexOfLine finds that run again, so the two must change together. The other functions are
 * plain mappings from their arguments and share no state.
 */
#include "veridane/editing/EditorMarks.h"
#include "common/core/db/SchemaNames.h"

#include <QStringList>
#include <cmath>

namespace veridane::editing {

namespace {
const QString kRun(100, u' ');
}

QString errorListLine(const ErrDesc& entry, int catalogueIndex) {
  return entry.field + u'[' + entry.code + u']' + kRun + QString::number(catalogueIndex);
}

int errorIndexOfLine(const QString& line) {
  const qsizetype at = line.indexOf(kRun);
  if (at < 0) return -1;
  bool ok = false;
  // The slice starts inside the run, so trimming leaves just the number; a tail that is no number
  // gives -1.
  const double index = line.mid(at + 1).trimmed().toDouble(&ok);
  return ok ? int(std::lround(index)) : -1;
}

QColor levelColour(qint16 errType) {
  switch (errType) {
    case 1:
      return QColor(255, 0, 0);
    case 2:
      return QColor(192, 0, 192);
    case 3:
      return QColor(0, 0, 255);
    default:
      return {};
  }
}

QString levelWord(qint16 errType) {
  if (errType == 1) return QStringLiteral("错误");
  if (errType == 2) return QStringLiteral("警告");
  return QStringLiteral("提示");
}

bool captionNames(const QString& toolTip, const QString& field) {
  if (field == schema::kLicenceNo) return toolTip == field;
  return toolTip.contains(field);
}

int projectKind(const QString& projectType) {
  const QString lastTwo = projectType.right(2);
  if (lastTwo.isEmpty()) return 0;
  const QChar first = lastTwo.at(0);
  return first >= u'1' && first <= u'4' ? first.unicode() - u'0' : 0;
}

int modifyTabForError(const ErrDesc& entry) {
  // Fields of classes 1, 6 and 7 that bring up tab 1; other fields of those classes bring up tab
  // 0.
  static const QStringList kOtherPage = {QStringLiteral("勘查许可证号"), QStringLiteral("采矿权取得方式"),
                                         QStringLiteral("价款处置方式"), QStringLiteral("签发时间"),
                                         QStringLiteral("总储量")};
  switch (entry.errClass) {
    case 1:
    case 6:
    case 7:
      return kOtherPage.contains(entry.field) ? 1 : 0;
    case 2:
    case 5:
      return entry.code == u"3502" ? 1 : 2;
    case 3:
      return entry.code == u"1608" || entry.field == schema::kAreaCoords ? 4 : 3;
    case 4:
      return 2;
    default:
      return -1;
  }
}

}  // namespace veridane::editing
