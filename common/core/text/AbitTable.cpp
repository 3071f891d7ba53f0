/*
 * Replaces Chinese characters by their pinyin initials, looked up in a byte table by GB2312 cell.
 * Load_ABIT fills the one shared table that To_Initials reads; while that table is empty, texts
 * come back unchanged.
 */
#include "common/core/text/AbitTable.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/text/Gbk.h"

#include <QFile>

namespace abit {

int cellNumber(unsigned char hi, unsigned char lo) {
  // Second bytes below A1 also occur in GBK; without this test they would land in cells of the row
  // before. B0A1 gives 0, B1A2 gives 1 * 94 + 1 = 95.
  if (hi < 0xB0 || hi > 0xFE || lo < 0xA1 || lo > 0xFE) return -1;
  return (hi - 0xB0) * 94 + (lo - 0xA1);
}

bool AbitTable::load(const QString& path, QString* error) {
  QFile file(path);
  const auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("拼音首字母表[%1]%2").arg(path, why);
    return false;
  };
  if (!file.exists()) return fail(QStringLiteral("不存在！"));
  if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("无法读取！"));
  if (file.size() == 0 || file.size() > kMaxFileSize) return fail(QStringLiteral("长度不正确！"));
  const QByteArray cells = file.readAll();
  if (cells.size() != file.size()) return fail(QStringLiteral("无法读取！"));
  mCells = cells;
  return true;
}

QString AbitTable::toInitials(QStringView text) const {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // ASCII and lone surrogate units cannot give a two-byte code, so they skip the encoder.
    if (c.unicode() >= 0x80 && !c.isSurrogate()) {
      const std::optional<QByteArray> bytes = gbk::encode(text.sliced(i, 1));
      if (bytes && bytes->size() == 2) {
        const int cell = cellNumber(uchar(bytes->at(0)), uchar(bytes->at(1)));
        // Rows up to FE give cells up to 7425, past the end of a 6768-byte table, hence the size
        // test.
        if (cell >= 0 && cell < mCells.size() && uchar(mCells.at(cell)) != kNoInitial) {
          out += QChar(u'a' + uchar(mCells.at(cell)));
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

AbitTable& table() {
  static AbitTable instance;
  return instance;
}

bool Load_ABIT(QString* error) {
  return abit::table().load(ProgramFolder::filePath(QString::fromLatin1(abit::kFileName)), error);
}

QString To_Initials(QStringView text) {
  return abit::table().toInitials(text);
}

}  // namespace abit
