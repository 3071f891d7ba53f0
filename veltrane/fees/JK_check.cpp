/*
 * Checks the price instalments of a range of years and shows the listed lines with a summary. The
 * base window supplies the list, the progress bar and the buttons, while this class fills in the
 * layout, the year boxes and the overrides. prepareYears settles both boxes, and scan then reads
 * them, runs the InstalmentScan and keeps its figures. Printing and reminding work on the lines
 * that a scan left in the list.
 */
#include "veltrane/fees/JK_check.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/documents/TextListPrint.h"
#include "veltrane/fees/FeeTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace fees {

namespace {

QLabel* label(QWidget* parent, const QString& text, double left, double top, double width) {
  auto* l = new QLabel(text, parent);
  ui::placeInTwips(l, left, top, width, 255);
  return l;
}

}  // namespace

// The base is initialised before mRemind, so bool(remind) is read while the function is still in
// the parameter; only afterwards is it moved away.
JK_check::JK_check(const FeeContext& context, std::function<void(QWidget*, const InstalmentNotice&)> remind,
                   QWidget* parent)
    : FeeCheckWindow(context, bool(remind), parent), mRemind(std::move(remind)) {
  setWindowTitle(QStringLiteral("价款检查"));
  FeeCheckLayout layout;
  layout.window = {0, 0, 7485, 4770};
  layout.frame = {150, 900, 7230, 1995};
  layout.list = {120, 240, 7035, 1635};
  layout.summary = {150, 3000, 5970, 1320};
  layout.bar = {180, 4380, 5925, 210};
  layout.buttonsLeft = 6315;
  layout.buttonsTop = 3240;
  layout.buttonStep = 395;
  // Headings and widths follow the column order of InstalmentLine. remind picks its texts by
  // position in that order, so a moved column must be changed there too.
  buildCommon(layout, QStringLiteral(" 分期付款列表 "),
              {QStringLiteral("许可证号"), QStringLiteral("采矿权人"), QStringLiteral("总价款"),
               QStringLiteral("总期数"), QStringLiteral("期数"), QStringLiteral("计划时间"), QStringLiteral("计划金额"),
               QStringLiteral("实缴金额"), QStringLiteral("缴纳日期")},
              {1400, 3000, 1440, 800, 800, 1440, 1440, 1440, 1440});
  label(this, QStringLiteral("输入检查年度："), 420, 240, 1300);
  label(this, QStringLiteral("自"), 1740, 240, 180);
  label(this, QStringLiteral("年至"), 2820, 240, 360);
  label(this, QStringLiteral("年"), 4080, 240, 240);
  const char16_t* tips[] = {u"检查年度起", u"检查年度止"};
  const double lefts[] = {1920, 3180};
  for (int i = 0; i < 2; ++i) {
    mText1[size_t(i)] = new QLineEdit(currentYearText(), this);
    mText1[size_t(i)]->setMaxLength(4);
    mText1[size_t(i)]->setToolTip(QString::fromUtf16(tips[i]));
    ui::placeInTwips(mText1[size_t(i)], lefts[i], 168, 888, 315);
    watchYearBox(mText1[size_t(i)]);
  }
  ui::placeInTwips(Command1(), 4560, 180, 852, 300);
  auto* hint =
      label(this, QStringLiteral("检查年度起、止相同表示检查该年；检查年度起为空表示截至检查年度止"), 180, 540, 5790);
  hint->setStyleSheet(QStringLiteral("color: #C00000"));
  // A pixel higher than the other captions: its full-width punctuation reaches below their line.
  ui::placeInTwips(hint, 180, 540, 5790, 270);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

void JK_check::firstActivation() {
  mText1[1]->setText(currentYearText());
}

// Returns true when the check may go on with the box as it stands or after it was set to the
// current year. Refusing the question puts the cursor in the box and returns false.
bool JK_check::settleYear(int index, const QString& emptyQuestion, const QString& wrongQuestion) {
  QLineEdit* box = mText1[size_t(index)];
  const bool empty = box->text().trimmed().isEmpty();
  if (empty && emptyQuestion.isEmpty()) return true;  // an empty start year means every year up to the end
  // isNumeric is needed beside val, which reads just the leading number: "20a" would pass as 20.
  // The last test asks whether cInt could give a value at all, not whether that value differs from
  // 0.
  if (!empty && vb::isNumeric(box->text()) && vb::cInt(vb::val(box->text()))) return true;
  if (!ui::askYesNo(this, empty ? emptyQuestion : wrongQuestion)) {
    box->setFocus();
    return false;
  }
  box->setText(currentYearText());
  return true;
}

// The end year comes first, and a refusal there skips the question about the start year. Only the
// start year may stay empty, which the empty question text signals.
bool JK_check::prepareYears() {
  return settleYear(1, QStringLiteral("[检查年度止]未输入,取当前年度?"),
                    QStringLiteral("[检查年度止]输入错误,取当前年度?")) &&
         settleYear(0, QString(), QStringLiteral("[检查年度起]输入错误,取当前年度?"));
}

void JK_check::scan() {
  InstalmentScan scan(*mContext.connection);
  const QString fromText = mText1[0]->text().trimmed();
  // An empty start becomes year 1, so the range reaches back over all earlier dates.
  const int from = fromText.isEmpty() ? 1 : vb::cInt(vb::val(fromText)).value_or(1);
  const int to = vb::cInt(vb::val(mText1[1]->text())).value_or(0);
  // The count is read before the pass because the progress needs its total; if it fails, nothing
  // is scanned and the earlier summary stays.
  const auto total = scan.rowCount();
  if (!total.ok()) {
    ui::critical(this, db::errorText(total.error(), db::ErrorTextForm::Usual), QString());
    return;
  }
  startProgress(*total);
  mFigures = scan.run(
      from, to, [this](const InstalmentLine& line) { addLine(line); }, [this](int handled) { return goOn(handled); });
  // The summary is shown for a stopped or failed pass too, with the sums reached so far. A read
  // failure is reported after the progress has ended.
  mText2->setPlainText(InstalmentScan::summary(mFigures));
  endProgress();
  if (!mFigures.read) ui::critical(this, db::errorText(mFigures.read, db::ErrorTextForm::Usual), QString());
}

// Does nothing without a print desk. The box gives its text with bare line feeds, which are turned
// back into CR LF because printLines splits the summary there.
void JK_check::printList() {
  documents::PrintDesk* desk = mContext.desk ? mContext.desk() : nullptr;
  if (!desk) return;
  // The summary prints as it reads in its box, typed changes included.
  const QString summary = mText2->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
  const QStringList printed =
      InstalmentScan::printLines(mText1[0]->text(), mText1[1]->text(), lines(), summary, QDate::currentDate());
  documents::printTextList(desk->printer(), desk->paperManual(), printed, this,
                           QStringLiteral("确实要打印<采矿权价款检查结果表>吗?"));
}

void JK_check::remind() {
  if (!mRemind || !lineChosen()) return;
  const QStringList line = currentLine();
  // Positions 0, 1, 5 and 6 are the licence, the holder, the planned date and the planned amount,
  // in the field order of InstalmentNotice.
  mRemind(this, {line.value(0), line.value(1), line.value(5), line.value(6)});
}

}  // namespace fees
