#include "veltrane/registration/register/RegisterPages.h"

#include "common/core/db/Connection.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/CodedCombo.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/register/RegisterFields.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

RegisterControls::RegisterControls() = default;
RegisterControls::~RegisterControls() = default;

QLineEdit* RegisterControls::line(int index) const {
  return qobject_cast<QLineEdit*>(p1DATA[size_t(index)]);
}
QString RegisterControls::p1(int index) const {
  return boxText(p1DATA[size_t(index)]);
}
QString RegisterControls::sp(int index) const {
  return boxText(SPdata[size_t(index)]);
}

namespace {

constexpr double kRow = 360;  // row pitch of the single-line rows (twips)
double rowY(int row) {
  return 120 + row * kRow;
}

/// A column of captioned boxes: the caption right-aligned in front of the box (twips).
struct Column {
  double labelX, labelW, boxX, boxW;
};

QLineEdit* singleLine(PageBuilder& b, double x, double y, double w, const QString& tip, int limit) {
  QLineEdit* box = b.line(x, y, w, tip, limit);
  installEnterAsTab(box);
  return box;
}

/// A captioned single-line box in a row of a column; width 0 takes the column's box width.
QLineEdit* captioned(PageBuilder& b, const Column& col, int row, const QString& caption, const QString& tip,
                     int limit = 0, double width = 0) {
  b.label(caption, col.labelX, rowY(row), col.labelW);
  return singleLine(b, col.boxX, rowY(row), width > 0 ? width : col.boxW, tip, limit);
}

const FieldSpec& p1Field(int index) {
  return *registerFields().find(kP1Array, index);
}

/// The captioned box of p1DATA(index), its caption, tool tip and limit from the field table.
QLineEdit* p1Box(PageBuilder& b, const Column& col, int row, int index, double width = 0) {
  const FieldSpec& field = p1Field(index);
  return captioned(b, col, row, field.caption, field.toolTip, registerFields().maxLength(kP1Array, index), width);
}

int spLimit(int index) {
  return registerFields().maxLength(kSpArray, index);
}

CodedCombo* codedCombo(PageBuilder& b, CodedCombo::Kind kind, double x, double y, double w, const QString& tip) {
  auto* combo = new CodedCombo(kind, b.page());
  combo->setToolTip(tip);
  PageBuilder::place(combo, QRectF(x, y, w, PageBuilder::kRowHeight));
  return combo;
}

CodedCombo* captionedCombo(PageBuilder& b, const Column& col, int row, const QString& caption, CodedCombo::Kind kind) {
  b.label(caption, col.labelX, rowY(row), col.labelW);
  return codedCombo(b, kind, col.boxX, rowY(row), col.boxW, caption);
}

QLabel* unitLabel(PageBuilder& b, const QString& text, double x, double y, double w) {
  return b.label(text, x, y, w, PageBuilder::kRowHeight, Qt::AlignLeft | Qt::AlignVCenter);
}

/// Multi-line boxes of p1DATA under each other, captioned on the left, from top down.
void multiLines(PageBuilder& b, RegisterControls& c, const Column& col, double top, double height, double pitch,
                std::initializer_list<int> boxes) {
  double y = top;
  for (const int index : boxes) {
    const FieldSpec& field = p1Field(index);
    b.label(field.caption, col.labelX, y, col.labelW, height, Qt::AlignRight | Qt::AlignTop);
    c.p1DATA[size_t(index)] =
        b.multi(col.boxX, y, col.boxW, height, field.toolTip, registerFields().maxLength(kP1Array, index));
    y += pitch;
  }
}

// 第一页: the applicant, the mine, economic data, reserves, the mineral and the district.
void buildApplicationPage(RegShell& shell, QWidget* page, RegisterControls& c) {
  PageBuilder b(page);
  auto& p = c.p1DATA;
  const Column left{60, 1250, 1350, 2300};
  const Column right{3700, 1050, 4800, 2850};
  using Kind = CodedCombo::Kind;

  p[0] = p1Box(b, left, 0, 0);
  p[27] = p1Box(b, right, 0, 27);
  p[2] = p1Box(b, left, 1, 2);
  p[3] = p1Box(b, right, 1, 3);
  p[4] = p1Box(b, left, 2, 4);
  p[1] = p1Box(b, right, 2, 1);
  c.Combo1[0] = captionedCombo(b, left, 3, QStringLiteral("经济类型"), Kind::TypedOrChosen);
  c.Combo1[3] = captionedCombo(b, right, 3, QStringLiteral("资金来源"), Kind::TypedOrChosen);
  p[5] = p1Box(b, left, 4, 5);
  p[6] = p1Box(b, right, 4, 6);
  p[7] = p1Box(b, left, 5, 7, 1400);
  c.Combo1[1] = codedCombo(b, Kind::TypedOrChosen, 2800, rowY(5), 850, QStringLiteral("投资额单位"));
  p[8] = p1Box(b, right, 5, 8, 1950);
  c.Combo1[2] = codedCombo(b, Kind::TypedOrChosen, 6800, rowY(5), 850, QStringLiteral("注册资金单位"));
  p[9] = p1Box(b, left, 6, 9);
  p[28] = p1Box(b, right, 6, 28);
  p[11] = p1Box(b, left, 7, 11, 1900);
  unitLabel(b, QStringLiteral("年"), 3300, rowY(7), 350);
  p[12] = p1Box(b, right, 7, 12, 1950);
  c.Label1_22 = unitLabel(b, kDesignScaleUnit, 6800, rowY(7), 900);

  c.Label1_26 = b.label(QStringLiteral("开采主矿种"), left.labelX, rowY(8), left.labelW);
  c.mineral = new MineralEntry(shell.mainConn(), shell.mineralCache(), page,
                               QRectF(left.boxX, rowY(8), 2000, PageBuilder::kRowHeight),
                               QRectF(left.boxX + 2000, rowY(8), 300, PageBuilder::kRowHeight));
  p[31] = p1Box(b, right, 8, 31);

  c.Command3 = b.button(QStringLiteral("所在政区>>"), left.labelX + 50, rowY(9) - 30, left.labelW - 50, 360);
  p[32] = singleLine(b, left.boxX, rowY(9), left.boxW, p1Field(32).toolTip, registerFields().maxLength(kP1Array, 32));
  p[35] = p1Box(b, right, 9, 35, 1950);
  c.Label1_12 = unitLabel(b, kReservesUnit, 6800, rowY(9), 900);

  multiLines(b, c, Column{left.labelX, left.labelW, left.boxX, 7650 - left.boxX}, 3780, 720, 800, {13, 29, 30});
  c.TreeView1 = new DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(p[32]), shell.unitCode(), page);
}

// 第二页: mining and dressing, grades and recovery, products, acquisition and price disposal.
void buildTechnicalPage(QWidget* page, RegisterControls& c) {
  PageBuilder b(page);
  auto& p = c.p1DATA;
  const Column left{60, 1300, 1400, 1800};
  const Column right{3300, 1500, 4850, 1700};
  using Kind = CodedCombo::Kind;

  c.Combo1[4] = captionedCombo(b, left, 0, QStringLiteral("开采方式"), Kind::TypedOrChosen);
  c.Combo1[5] = captionedCombo(b, right, 0, QStringLiteral("选矿方法"), Kind::TypedOrChosen);
  p[16] = p1Box(b, left, 1, 16);
  p[17] = p1Box(b, right, 1, 17, 1300);
  unitLabel(b, QStringLiteral("%"), right.boxX + 1330, rowY(1), 300);
  p[18] = p1Box(b, left, 2, 18, 1450);
  unitLabel(b, QStringLiteral("%"), left.boxX + 1480, rowY(2), 300);
  p[19] = p1Box(b, right, 2, 19, 1300);
  unitLabel(b, QStringLiteral("%"), right.boxX + 1330, rowY(2), 300);
  c.Combo1[6] = captionedCombo(b, left, 3, QStringLiteral("采矿权取得方式"), Kind::ListOnly);
  c.Combo1[7] = captionedCombo(b, right, 3, QStringLiteral("价款处置"), Kind::ListOnly);
  p[33] = p1Box(b, left, 4, 33);
  p[34] = p1Box(b, right, 4, 34, 1300);
  unitLabel(b, QStringLiteral("万元"), right.boxX + 1330, rowY(4), 450);

  multiLines(b, c, Column{left.labelX, left.labelW, left.boxX, 6550 - left.boxX}, rowY(5), 760, 830,
             {14, 15, 20, 21, 22});
}

// 矿区范围: the coordinate grid with the depths, area and use fee below it.
void buildAreaPage(QWidget* page, RegisterControls& c) {
  PageBuilder b(page);
  auto& p = c.p1DATA;
  c.Grid_Graph1 = std::make_unique<GridGraphHost>(page);
  PageBuilder::place(c.Grid_Graph1->widget(), QRectF(20, 20, 7155, 5190));

  c.ZFRAME2 = b.frame(QString(), 100, 4300, 5650, 1000);
  c.ZFRAME2->setObjectName(QStringLiteral("ZFRAME2"));
  PageBuilder f(c.ZFRAME2);
  f.label(QStringLiteral("开采深度"), 60, 220, 800);
  p[23] = singleLine(f, 900, 220, 900, QStringLiteral("开采深度"), 0);
  f.label(QStringLiteral("至"), 1820, 220, 250, PageBuilder::kRowHeight, Qt::AlignCenter);
  p[24] = singleLine(f, 2090, 220, 900, QStringLiteral("开采深度"), 0);
  unitLabel(f, QStringLiteral("米标高"), 3020, 220, 700);
  c.CALCOM = f.button(QStringLiteral("计 算"), 4500, 190, 1000);
  f.label(QStringLiteral("矿区面积（平方公里）"), 0, 600, 1860);
  p[25] = singleLine(f, 1880, 600, 1000, QStringLiteral("矿区面积"), 0);
  f.label(QStringLiteral("采矿权使用费"), 2900, 600, 1150);
  p[26] = singleLine(f, 4070, 600, 800, QStringLiteral("采矿权使用费"), 0);
  unitLabel(f, QStringLiteral("千元/年"), 4900, 600, 720);

  c.GRPHCOM = b.button(QStringLiteral("图 形"), 5880, 4340, 1200);
  c.AREACOM = b.combo(5880, 4820, 1200, false, QStringLiteral("坐标类型"));
  c.AREACOM->setObjectName(QStringLiteral("AREACOM"));
}

// 审批表: the summary of the application, the review texts, the dates and the case's commands.
void buildReviewPage(QWidget* page, RegisterControls& c) {
  PageBuilder b(page);
  auto& s = c.SPdata;
  const Column left{60, 1100, 1200, 2700};
  const Column right{3950, 950, 4950, 2250};
  // The locked boxes repeat page-1 values; the clerk does not type into them.
  auto locked = [&](const Column& col, int row, const QString& caption, const QString& tip, double width = 0) {
    QLineEdit* box = captioned(b, col, row, caption, tip, 0, width);
    box->setReadOnly(true);
    return box;
  };

  s[5] = locked(left, 0, QStringLiteral("采矿权人"), QStringLiteral("采矿权人"));
  s[20] = locked(right, 0, QStringLiteral("经济类型"), QStringLiteral("经济类型"));
  s[11] = locked(left, 1, QStringLiteral("地   址"), QStringLiteral("地址"), 6000);
  s[12] = locked(left, 2, QStringLiteral("矿山名称"), QStringLiteral("矿区名称"));
  s[13] = locked(right, 2, QStringLiteral("开采方式"), QStringLiteral("开采方式"));
  s[14] = locked(left, 3, QStringLiteral("开采矿种"), QStringLiteral("开采矿种"));
  s[15] = locked(right, 3, QStringLiteral("生产规模"), QStringLiteral("生产规模"), 1500);
  c.Label2_40 = unitLabel(b, kDesignScaleUnit, right.boxX + 1530, rowY(3), 800);
  s[16] = locked(left, 4, QStringLiteral("矿区面积"), QStringLiteral("矿区面积"), 1800);
  unitLabel(b, QStringLiteral("平方公里"), left.boxX + 1830, rowY(4), 850);
  s[21] = locked(right, 4, QStringLiteral("开采深度"), QStringLiteral("开采深度"), 800);
  b.label(QStringLiteral("至"), right.boxX + 800, rowY(4), 280, PageBuilder::kRowHeight, Qt::AlignCenter);
  s[19] = singleLine(b, right.boxX + 1080, rowY(4), 800, QStringLiteral("开采深度"), 0);
  qobject_cast<QLineEdit*>(s[19])->setReadOnly(true);
  unitLabel(b, QStringLiteral("米"), right.boxX + 1900, rowY(4), 300);

  s[6] = captioned(b, left, 5, QStringLiteral("受理时间"), QStringLiteral("受理日期"), spLimit(6), 1800);
  s[7] = locked(right, 5, QStringLiteral("证   号"), QStringLiteral("许可证号"));
  qobject_cast<QLineEdit*>(s[7])->setMaxLength(spLimit(7));
  s[22] = captioned(b, left, 6, QStringLiteral("有效期"), QStringLiteral("有效期"), spLimit(22), 800);
  unitLabel(b, QStringLiteral("年"), left.boxX + 830, rowY(6), 300);
  // 签发日期: year, month and day.
  const std::tuple<int, double, double, const char16_t*> dateParts[] = {
      {8, 0, 650, u"年"}, {9, 940, 400, u"月"}, {10, 1630, 400, u"日"}};
  b.label(QStringLiteral("签发日期"), right.labelX, rowY(6), right.labelW);
  for (const auto& [index, offset, width, unit] : dateParts) {
    s[size_t(index)] = singleLine(b, right.boxX + offset, rowY(6), width, QStringLiteral("签发日期"), spLimit(index));
    unitLabel(b, QString::fromUtf16(unit), right.boxX + offset + width + 20, rowY(6), 250);
  }
  s[17] = captioned(b, left, 7, QStringLiteral("许可证有效期"), QStringLiteral("许可证有效期"), 0, 1800);
  b.label(QStringLiteral("至"), left.boxX + 1800, rowY(7), 300, PageBuilder::kRowHeight, Qt::AlignCenter);
  s[18] = singleLine(b, left.boxX + 2100, rowY(7), 1800, QStringLiteral("许可证有效期"), 0);

  // The review texts; the box captioned 审核： holds 复核 and the one captioned 复核： holds 审核.
  const std::tuple<int, double, double, double, double, const char16_t*, const char16_t*> texts[] = {
      {4, left.labelX, 3000, 6000, 1000, u"审查意见:", u"审查意见"},
      {3, left.labelX, 4080, 2600, 600, u"审查人：", u"审查人"},
      {0, right.labelX, 4080, 2250, 600, u"签发：", u"签发"},
      {1, left.labelX, 4760, 2600, 600, u"审核：", u"复核"},
      {2, right.labelX, 4760, 2250, 600, u"复核：", u"审核"}};
  for (const auto& [index, x, y, width, height, caption, tip] : texts) {
    const bool onLeft = x == left.labelX;
    b.label(QString::fromUtf16(caption), x, y, onLeft ? left.labelW : right.labelW, height,
            Qt::AlignRight | Qt::AlignTop);
    s[size_t(index)] =
        b.multi(onLeft ? left.boxX : right.boxX, y, width, height, QString::fromUtf16(tip), spLimit(index));
  }

  const QString commands[4] = {QStringLiteral("打印责任书"), QStringLiteral("配许可证号"), QStringLiteral("打印许可证"),
                               QStringLiteral("办理完成")};
  for (int i = 0; i < 4; ++i) {
    c.Command1[size_t(i)] = b.button(commands[i], 300 + i * 1700, 5560, 1500, 400);
    c.Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
  }
  c.Command_JKSJ[0] = b.button(QStringLiteral("价款"), 2000, 6160, 1500, 400);
  c.Command_JKSJ[1] = b.button(QStringLiteral("收据"), 3700, 6160, 1500, 400);
}

}  // namespace

void buildRegisterPages(RegShell& shell, const std::array<QWidget*, 4>& pages, RegisterControls& c) {
  buildApplicationPage(shell, pages[0], c);
  buildTechnicalPage(pages[3], c);
  buildAreaPage(pages[1], c);
  buildReviewPage(pages[2], c);
}
