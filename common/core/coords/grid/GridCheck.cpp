/*
 * Walks the grid rows once from the top and stops at the first finding that ends the check. A
 * RowCheck carries the state of that walk: the points counted in the open block, the previous
 * plane point and the blocks closed so far. Block-end rows go to checkBlockEnd, which resets the
 * per-block state; other rows go to checkPoint, which hands on to the geographic or the plane
 * rules. A false result with a refusal is a fault, one without a refusal is a question not
 * answered with Yes.
 */
#include "common/core/coords/grid/GridCheck.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>
#include <optional>

namespace coords::grid {

namespace {

struct PlanePoint {
  double x = 0;
  double y = 0;
};

// One object serves one run, since its counters start at 0 only on construction. Rows and ask are
// held by reference and must outlive it.
class RowCheck {
 public:
  RowCheck(GridRows& rows, int zbType, int testFlg, const ui::Ask& ask)
      : mRows(rows), mGeographic(zbType != kPlaneType), mTestFlg(testFlg), mAsk(ask) {}

  bool run(int& blockCount);
  const ui::Refusal& refusal() const { return mRefusal; }

 private:
  bool checkBlockEnd(int row);
  bool checkPoint(int row);
  bool checkGeographic(int row);
  bool checkPlane(int row);

  // Returns false so that a rule can store its message and leave in one statement.
  bool fault(const QString& text) {
    mRefusal = ui::Message{text, QStringLiteral("错误"), ui::MsgIcon::Warning, ui::MsgButtons::Ok, ui::MsgAnswer::Ok};
    return false;
  }
  // Leaves mRefusal untouched, which lets the caller tell a declined question from a fault.
  bool question(const QString& text) const {
    return ui::answerOf(mAsk, {text, QStringLiteral("警告"), ui::MsgIcon::Question, ui::MsgButtons::YesNo,
                               ui::MsgAnswer::Yes}) == ui::MsgAnswer::Yes;
  }
  static QString rowText(int row, const char16_t* text) {
    return QStringLiteral("第") + QString::number(row) + QString::fromUtf16(text);
  }

  GridRows& mRows;
  const bool mGeographic;
  const int mTestFlg;
  const ui::Ask& mAsk;
  ui::Refusal mRefusal;
  int mBlocks = 0;
  int mPointsInBlock = 0;
  // Set by checkPlane and cleared at a block end, so no distance is measured across two blocks.
  std::optional<PlanePoint> mPrevious;
};

struct PackedParts {
  double degrees = 0;
  double minutes = 0;
  double seconds = 0;
};

// The parts of a packed-degree text with a ".": the decimals padded with zeros to four, the first two
// the minutes, the next two the seconds; nullopt without a ".".
std::optional<PackedParts> packedParts(const QString& text) {
  const qsizetype dot = text.indexOf(u'.');
  if (dot < 0) return std::nullopt;
  // Padding comes before the cut, so short decimals fill from the left: "110.5" gives "5000",
  // which is 50 minutes and 0 seconds.
  const QString decimals = (text.mid(dot + 1) + QStringLiteral("0000")).left(4);
  return PackedParts{vb::val(text.left(dot)), vb::val(decimals.left(2)), vb::val(decimals.mid(2, 2))};
}

// True when the packed-degree text has minutes and seconds below 60.
bool minutesSecondsValid(const QString& text) {
  const std::optional<PackedParts> parts = packedParts(text);
  return !parts || (parts->minutes < 60 && parts->seconds < 60);
}

bool RowCheck::run(int& blockCount) {
  // The lambda gathers the early returns, so blockCount is also written when the check fails.
  const bool accepted = [this] {
    if (mRows.dataRows() == 0 && mTestFlg != NoCoordinateRules) return fault(QStringLiteral("坐标数据不完整..."));
    for (int row = 1; row <= mRows.dataRows(); ++row) {
      if (mRows.value(row, ColPointNo).isEmpty()) return fault(rowText(row, u"行<拐点号>列中必须填写数值..."));
      if (!(mRows.isBlockEnd(row) ? checkBlockEnd(row) : checkPoint(row))) return false;
    }
    if (mTestFlg != NoCoordinateRules && mRows.dataRows() > 0 && !mRows.isBlockEnd(mRows.dataRows()))
      return fault(QStringLiteral("最后一个区域没有结束标记..."));
    return true;
  }();
  blockCount = mBlocks;
  return accepted;
}

bool RowCheck::checkBlockEnd(int row) {
  if (mPointsInBlock < 3) return fault(rowText(row, u"行以上区域拐点个数小于3..."));
  // Has to come before the nature is read, so that an empty cell counts as "1" instead of being
  // judged as empty. The check can therefore change the grid.
  mRows.fillEmptyNature(row);
  const std::optional<qint16> nature = vb::cInt(vb::val(mRows.value(row, ColNature)));
  if (!nature || *nature > 1 || *nature < -1) return fault(rowText(row, u"行<性质>数据填写错误..."));
  const std::optional<double> top = vb::cDbl(mRows.value(row, ColX));
  const std::optional<double> bottom = vb::cDbl(mRows.value(row, ColY));
  if (top && bottom) {
    // Equal elevations are refused too: 50 over 50 is a fault, 50 over -20 passes.
    if (*bottom >= *top && mTestFlg != NoElevationRules && mTestFlg != NoCoordinateRules)
      return fault(rowText(row, u"行<止标高>应小于<起标高>..."));
  } else if (mTestFlg != NoElevationRules && !question(rowText(row, u"行<标高>数据不全,继续?"))) {
    return false;
  }
  mPrevious.reset();
  ++mBlocks;
  mPointsInBlock = 0;
  return true;
}

bool RowCheck::checkPoint(int row) {
  if (strings::AnsiByteLen(mRows.value(row, ColPointNo)) > 8)
    return fault(rowText(row, u"行<拐点号>数据填写超长(>8)..."));
  // Counted before the strength test, because checkBlockEnd demands three points at every
  // strength.
  ++mPointsInBlock;
  if (mTestFlg == NoCoordinateRules) return true;
  if (!vb::isNumeric(mRows.value(row, ColX)) || !vb::isNumeric(mRows.value(row, ColY)))
    return fault(rowText(row, u"行<坐标>列必须输入数据值..."));
  return mGeographic ? checkGeographic(row) : checkPlane(row);
}

bool RowCheck::checkGeographic(int row) {
  const QString x = mRows.value(row, ColX);
  const double longitude = Get_Divi_Degree(x);
  // The range applies to decimal degrees, so "140.0001" (140 degrees and 1 second) is already
  // outside. The minutes need their own test: "110.6030" converts to about 111.008 and would pass
  // the range alone.
  if (longitude < 70 || longitude > 140 || !minutesSecondsValid(x))
    return fault(rowText(row, u"行<经度坐标>列数据超范围..."));
  const QString y = mRows.value(row, ColY);
  const double latitude = Get_Divi_Degree(y);
  if (latitude < 0 || latitude > 55 || !minutesSecondsValid(y))
    return fault(rowText(row, u"行<纬度坐标>列数据超范围..."));
  return true;
}

bool RowCheck::checkPlane(int row) {
  const PlanePoint point{vb::val(mRows.value(row, ColX)), vb::val(mRows.value(row, ColY))};
  if (point.x < 1000000 || point.x > 10000000) return fault(rowText(row, u"行<X_坐标>列数据超范围..."));
  if (point.y < 10000000 || point.y > 100000000) return fault(rowText(row, u"行<Y_坐标>列数据超范围..."));
  if (mPrevious) {
    const double d = Point_Dist(mPrevious->x, mPrevious->y, point.x, point.y);
    // A distance cannot be both above 5000 and 0, so a point raises at most one question. After a
    // Yes the point still becomes the previous one for the next row.
    if (d > 5000 && !question(rowText(row, u"行区域坐标填写不合理(与上点相差超过5000米),继续?"))) return false;
    if (d == 0 && !question(rowText(row, u"行区域坐标填写不合理(与上点相同),继续?"))) return false;
  }
  mPrevious = point;
  return true;
}

}  // namespace

ui::Refusable<bool> Check_ZB_Rows(GridRows& rows, int zbType, int testFlg, int& blockCount, const ui::Ask& ask) {
  RowCheck check(rows, zbType, testFlg, ask);
  const bool accepted = check.run(blockCount);
  return {accepted, check.refusal()};
}

double Get_Divi_Degree(const QString& text) {
  if (text.isEmpty()) return 0;
  const std::optional<PackedParts> parts = packedParts(text);
  if (!parts) return vb::val(text);
  // For example "110.3030" gives 110 + 30/60 + 30/3600, about 110.5083.
  return parts->degrees + parts->minutes / 60 + parts->seconds / 3600;
}

double Point_Dist(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

}  // namespace coords::grid
