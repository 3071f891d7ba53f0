/*
 * Lays out and fills the title and body grids of the use-fee and price notice or of the voucher,
 * working from box texts alone. Layout_Notice has to run first: Check_Input writes to fixed rows
 * and columns and leaves the cells of an empty amount box as they were, so figures from an earlier
 * run stay unless the grids are built again. Check_Input tests the texts, then the size of the
 * amounts, and touches the grids only when all of that passes. Amounts are split by amountPlaces
 * into one character per column, and the notice's total is spelled out by Amount_To_Capital.
 */
#include "veltrane/fees/NoticeContent.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbDates.h"
#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/printing/TextUtilities.h"

namespace fees {

QString noticeTitle(NoticeKind kind) {
  return kind == NoticeKind::UseFeeAndPrice ? QStringLiteral("采矿权使用费、价款收取通知")
                                            : QStringLiteral("Veltrane费用收取通知");
}

namespace {

using sheets::SheetFont;
using sheets::SheetGrid;

// One item column, eleven place columns (nine whole places, 角 and 分) and one remark column. The
// loops over 1 to 11 and the writes to column 12 depend on this split.
constexpr int kBodyCols = 13;
// Unit i belongs to character i of the whole part padded to nine, so this text must keep nine
// characters.
const QString kPlaceUnits = QStringLiteral("万仟佰拾万仟佰拾元");
const QString kCapitalDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

qint32 cm(float centimetres) {
  return printing::CmToTwips(centimetres);
}

// Whether a box holds more than blanks.
bool filled(const QString& text) {
  return !text.trimmed().isEmpty();
}

// The notice has two head rows, then use fee, price and total; the voucher has two head rows and
// its one fee. Cells meant to read as one carry the same text next to each other in a row or
// column flagged for merging.
void layoutBody(NoticeKind kind, NoticeGrids& grids) {
  SheetGrid& body = grids.body;
  const bool notice = kind == NoticeKind::UseFeeAndPrice;
  body = SheetGrid(notice ? 5 : 3, kBodyCols);
  body.font = grids.bodyFont;
  body.setMergeRow(0, true);
  if (notice) body.setMergeRow(4, true);
  body.setMergeCol(0, true);
  body.setMergeCol(12, true);
  const QString item = QStringLiteral("    项      目");
  const QString amount = QStringLiteral("金        额");
  const QString heads = QStringLiteral("万千百十万千百十元角分");
  for (int r = 0; r < body.rows(); ++r) body.setRowHeight(r, cm(0.55f));
  body.setText(0, 0, item);
  body.setText(1, 0, item);
  for (int c = 1; c <= 11; ++c) {
    body.setText(0, c, amount);
    // Columns count from 1 and the heads from 0, so column 1 gets 万 and column 11 gets 分.
    body.setText(1, c, heads.at(c - 1));
  }
  body.setText(0, 12, notice ? QStringLiteral("       备  注") : QStringLiteral("        备  注"));
  if (notice) {
    body.setText(2, 0, QStringLiteral("采矿权使用费"));
    body.setText(3, 0, schema::kPriceTable);
    body.setText(4, 0, QStringLiteral("总计金额(大写)"));
  } else {
    body.setText(2, 0, QStringLiteral("Veltrane费"));
  }
  body.setColWidth(0, cm(3.4f));
  body.setColAlignment(0, sheets::LeftCentre);
  for (int c = 1; c <= 11; ++c) {
    body.setColWidth(c, cm(0.62f));
    body.setColAlignment(c, sheets::CentreCentre);
  }
  body.setColWidth(12, cm(4.1f));
  body.setColAlignment(12, sheets::LeftCentre);
}

void layoutTitle(NoticeKind kind, NoticeGrids& grids) {
  SheetGrid& title = grids.title;
  title = SheetGrid(3, 2);
  title.font = grids.bodyFont;
  title.setMergeRow(0, true);
  title.setMergeRow(2, true);
  title.setRowHeight(0, cm(0.7f));
  title.setRowHeight(1, cm(0.5f));
  title.setRowHeight(2, title.rowHeight(1));
  title.setColWidth(0, grids.body.width() - cm(2.4f));
  // The second column takes what the first leaves, which keeps the title exactly as wide as the
  // body.
  title.setColWidth(1, grids.body.width() - title.colWidth(0));
  const QString text = noticeTitle(kind);
  for (int c = 0; c < 2; ++c) {
    title.setCellAlignment(0, c, sheets::CentreCentre);
    title.setCellFont(0, c, grids.titleFont);
    title.setText(0, c, text);
    for (int r = 1; r < 3; ++r) {
      title.setCellAlignment(r, c, sheets::LeftCentre);
      title.setCellFont(r, c, grids.bodyFont);
    }
  }
}

struct BoxTest {
  const QString* text;
  bool date;
  QString message;
};

// The first failing test's message, or the empty text.
QString firstFailure(const std::vector<BoxTest>& tests) {
  for (const BoxTest& test : tests) {
    const QString trimmed = test.text->trimmed();
    // A blank box passes; it is dealt with later, when the cells are written.
    if (trimmed.isEmpty()) continue;
    const bool ok = test.date ? Is_Date(trimmed) : money::Decimal::parse(trimmed).has_value();
    if (!ok) return test.message;
  }
  return QString();
}

// Nine whole places hold at most 999999999.99, so the limit itself is already too large.
const money::Decimal kPlaceLimit = money::Decimal::fromLong(1000000000);

// The amount as its places show it: to the hundredth, half away from zero; blanks give 0.
money::Decimal shownAmount(const QString& text) {
  const std::optional<money::Decimal> value = money::Decimal::parse(text);
  // Rounding comes before the size test: 999999999.995 becomes 1000000000.00 and is refused
  // although the typed figure is below the limit.
  return value ? value->rounded(2, money::Decimal::Rounding::HalfAwayFromZero) : money::Decimal();
}

QString tooLarge(const QString& box) {
  return QStringLiteral("[%1]金额超出打印范围(须小于1000000000元)...").arg(box);
}

void writePlaces(SheetGrid& body, int row, const QString& text) {
  // amountPlaces returns exactly eleven characters, so the index c - 1 stays in range.
  const QString places = amountPlaces(text);
  for (int c = 1; c <= 11; ++c) body.setText(row, c, places.at(c - 1));
}

}  // namespace

void Layout_Notice(NoticeKind kind, NoticeGrids& grids) {
  grids.titleFont = SheetFont{QStringLiteral("宋体"), 14.0f, true};
  grids.bodyFont = SheetFont{QStringLiteral("宋体"), 10.25f, false};
  // The body goes first because the title takes its column widths from it; both use the fonts set
  // above.
  layoutBody(kind, grids);
  layoutTitle(kind, grids);
}

QString Check_Input(NoticeKind kind, const NoticeBoxes& boxes, NoticeGrids& grids) {
  const auto& t1 = boxes.text1;
  const auto& t2 = boxes.text2;
  SheetGrid& body = grids.body;
  if (kind == NoticeKind::Voucher) {
    QString failure = firstFailure({{&t2[5], true, QStringLiteral("[打印日期]输入非日期型数据...")},
                                    {&t2[3], false, QStringLiteral("[Veltrane费]输入非数值型数据...")}});
    // Tested only when the texts passed, so an earlier message is not replaced.
    if (failure.isEmpty() && shownAmount(t2[3]).abs() >= kPlaceLimit) failure = tooLarge(QStringLiteral("Veltrane费"));
    if (!failure.isEmpty()) return failure;
    grids.title.setText(1, 0, t2[0] + QStringLiteral(":"));
    const QString payer = QStringLiteral("    请收取 ") + t2[2] + QStringLiteral(" 以下费用：");
    grids.title.setText(2, 0, payer);
    grids.title.setText(2, 1, payer);
    if (!t2[3].isEmpty()) writePlaces(body, 2, t2[3]);
    const QString remark = t2[4].isEmpty() ? QStringLiteral(" ") : t2[4];
    body.setText(1, 12, remark);
    body.setText(2, 12, remark);
    return QString();
  }
  const QString notNumber = QStringLiteral("输入非数值型数据...");
  // The order decides which message appears when several boxes are wrong: the print date comes
  // first, then the amounts.
  QString failure = firstFailure({{&t1[10], true, QStringLiteral("[打印日期]输入非日期型数据...")},
                                  {&t1[3], false, QStringLiteral("[采矿权使用费]") + notNumber},
                                  {&t1[5], false, QStringLiteral("[采矿权价款]") + notNumber},
                                  {&t1[4], false, QStringLiteral("[使用费标准]") + notNumber},
                                  {&t1[6], false, QStringLiteral("[采矿权面积]") + notNumber},
                                  {&t1[7], false, QStringLiteral("[采矿权年度]") + notNumber},
                                  {&t1[17], false, QStringLiteral("[采矿权年度]") + notNumber}});
  const money::Decimal fee = shownAmount(t1[3]);
  const money::Decimal price = shownAmount(t1[5]);
  if (failure.isEmpty() && fee.abs() >= kPlaceLimit) failure = tooLarge(QStringLiteral("采矿权使用费"));
  if (failure.isEmpty() && price.abs() >= kPlaceLimit) failure = tooLarge(schema::kPriceTable);
  // Two amounts that fit can still have a total that does not: 600000000 and 500000000 give
  // 1100000000.
  if (failure.isEmpty() && (fee + price).abs() >= kPlaceLimit) failure = tooLarge(QStringLiteral("总计金额"));
  if (!failure.isEmpty()) return failure;
  const QString remark = noticeRemark(boxes);
  // The same remark goes beside the second head row and both amounts; row 4 is left for the total.
  for (int r = 1; r <= 3; ++r) body.setText(r, 12, remark);
  if (!t1[3].isEmpty()) writePlaces(body, 2, t1[3]);
  if (!t1[5].isEmpty()) writePlaces(body, 3, t1[5]);
  // With both boxes empty no total is written. With one filled, the empty one counts as 0 in the
  // sum.
  if (!t1[3].isEmpty() || !t1[5].isEmpty()) {
    const QString capital = Amount_To_Capital(fee + price);
    for (int c = 1; c <= 12; ++c) body.setText(4, c, capital);
  }
  return QString();
}

QString Amount_To_Capital(const money::Decimal& amount) {
  const money::Decimal cents = amount.abs().rounded(2);
  const money::Decimal whole = cents.truncated();
  // The cents as a whole number from 0 to 99: 31200.50 leaves 0.50, which becomes 50.
  const int fraction = cents.isZero() ? 0 : (cents - whole).scaled(2).toLong().value_or(0);
  const QString digits = whole.isZero() ? QString() : whole.toString();
  // Shorter numbers get blanks in front, 31200 becoming four blanks and 31200. Only nine
  // characters are read below, so the whole part must stay under 1000000000, as Check_Input makes
  // sure.
  const QString padded = digits.rightJustified(9, QLatin1Char(' '));
  const bool hasFraction = fraction != 0;
  QString text;
  // The sign waits for the first figure written, so a negative amount that rounds to 0 shows the
  // bare places without 负.
  bool signDue = amount.isNegative();
  for (int i = 0; i < 9; ++i) {
    const QChar ch = padded.at(i);
    if (ch == QLatin1Char(' ')) {
      if (!hasFraction) text += QStringLiteral("    ") + kPlaceUnits.at(i);
      continue;
    }
    if (signDue) text += QStringLiteral("负");
    signDue = false;
    text += QLatin1Char(' ') + kCapitalDigits.at(ch.digitValue()) + QLatin1Char(' ') + kPlaceUnits.at(i);
  }
  if (hasFraction) {
    if (signDue) text += QStringLiteral("负");
    // 31200.50 ends in 伍 角 with no 分, while 0.05 gives 零 角 伍 分 because the 角 figure is written
    // even when it is 0.
    text += QLatin1Char(' ') + kCapitalDigits.at(fraction / 10) + QStringLiteral(" 角");
    if (fraction % 10 != 0) text += QLatin1Char(' ') + kCapitalDigits.at(fraction % 10) + QStringLiteral(" 分");
  }
  return text;
}

QString amountPlaces(const QString& boxText) {
  QString formatted = boxText;
  if (const std::optional<money::Decimal> value = money::Decimal::parse(boxText)) {
    // Two decimals are forced so that the point has a fixed place from the right. A text that is
    // not a number goes on unchanged, which is how blanks stay blank.
    formatted = value->toFixed(2);
    // ".00" writes no digit before the point when the whole part is 0.
    if (formatted.startsWith(QStringLiteral("0."))) formatted.remove(0, 1);
    if (formatted.startsWith(QStringLiteral("-0."))) formatted.remove(1, 1);
  }
  // Padding to twelve puts the point in tenth place, and removing it leaves nine whole places and
  // two decimals: 1234.5 becomes 1234.50, then five blanks and 123450.
  const QString places =
      printing::ReplaceAll(formatted.rightJustified(12, QLatin1Char(' ')), QStringLiteral("."), QString());
  return places.left(11).leftJustified(11, QLatin1Char(' '));
}

QString noticeRemark(const NoticeBoxes& boxes) {
  const auto& t1 = boxes.text1;
  // The range needs both years; otherwise the first box is printed as it stands.
  const QString years = filled(t1[7]) && filled(t1[17]) ? t1[7] + QStringLiteral("～") + t1[17] : t1[7];
  return QStringLiteral("标准:") + t1[4] + QStringLiteral("元/平方公里\r\n面积:") + t1[6] +
         QStringLiteral("平方公里\r\n年度:") + years + QStringLiteral("年度");
}

bool Is_Date(const QString& text) {
  const std::optional<QDate> date = vb::cDate(text);
  return date && *date >= QDate(1900, 1, 1) && *date <= QDate(4000, 1, 1);
}

}  // namespace fees
