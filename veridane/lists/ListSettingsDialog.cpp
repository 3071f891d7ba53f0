/*
 * Lets the user edit the page layout, title, paper size and, for the rights lists, the cut-off
 * date of a printed list, and reports how far the changes reach. The constructor builds the frames
 * for the list kind and then fills them from the stored settings. Confirming checks every entry
 * first and writes only when all pass, so a refused entry changes nothing. The outcome travels in
 * gDlgResult: 0 for no change, 1 for layout or texts, 2 for cut-off date or paper. The printer
 * choice stands apart: it stores its page range at once, whether or not the dialog is confirmed.
 */
#include "veridane/lists/ListSettingsDialog.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "veridane/checks/CheckState.h"
#include "veridane/shell/VeridaneState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

namespace veridane::lists {

namespace {

// The order is fixed: the combo box index is stored as pageNoStyle, so entry 3 must stay the "page
// X of Y" style that pageNumberText draws for 3.
const QStringList kStyles{QStringLiteral("单独页码"), QStringLiteral("两边加'-'"), QStringLiteral("两边加'.'"),
                          QStringLiteral("第X页 共X页")};
// Here too the index is the stored value, pageNoPos; drawPageNumber tests it for 1 (right) and 2
// (middle).
const QStringList kPositions{QStringLiteral("页码居左"), QStringLiteral("页码居右"), QStringLiteral("页码居中"),
                             QStringLiteral("左右交错")};
constexpr int kSpinnerMiddle = 50;
// Spinners 0 to 2 belong to the margin boxes and share their indexes; the first page number takes
// the next one.
constexpr int kFirstPageSpinner = 3;

std::optional<double> numberIn(const QLineEdit* box) {
  bool ok = false;
  const double value = box->text().trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A date as the box shows it ("yyyy/m/d"), or typed with dashes.
QDate dateIn(const QString& text) {
  for (const char* format : {"yyyy/M/d", "yyyy-M-d"}) {
    const QDate date = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
    if (date.isValid()) return date;
  }
  // The invalid date is the failure signal that validate() tests for.
  return QDate();
}

// Fifteen significant digits hide binary rounding: 0.3 - 0.1 is 0.19999999999999998 as a double
// but shows as 0.2, so repeated spinner steps don't gather stray digits.
QString plainNumber(double value) {
  return QString::number(value, 'g', 15);
}

// The constant false lets validate() show the message and fail in one return statement.
bool refuse(QWidget* parent, const QString& text) {
  ui::notify(parent, text, ui::MsgIcon::Warning, QStringLiteral("错误"));
  return false;
}

// The system's printer dialog on the program printer (or the system's default printer).
bool pickWithPrintDialog(printing::ProgramPrinter* program, QWidget* parent, int pageCount, int& from, int& to,
                         bool& allPages) {
  QPrinter own;
  // Without a program printer the dialog works on a local QPrinter, and only the page range
  // reaches the caller.
  QPrinter& printer = program ? program->device() : own;
  printer.setCopyCount(1);
  // The inner max keeps the clamp bounds in order for a list without pages: with pageCount 0 both
  // ends become 1. The initial printTo of 0 is likewise raised to 1.
  printer.setFromTo(std::clamp(from, 1, std::max(pageCount, 1)), std::clamp(to, 1, std::max(pageCount, 1)));
  printer.setPrintRange(QPrinter::PageRange);
  QPrintDialog dialog(&printer, parent);
  // Printing to a file stays offered: on a machine without a system printer it is the only printer.
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile);
  dialog.setMinMax(1, std::max(pageCount, 1));
  if (dialog.exec() != QDialog::Accepted) return false;
  // Any range other than an explicit page range counts as all pages; the caller must then ignore
  // from and to.
  allPages = printer.printRange() != QPrinter::PageRange;
  from = printer.fromPage();
  to = printer.toPage();
  if (!program) return true;
  // The dialog's "print to file" is the PDF printer, with the file already chosen.
  const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
  if (file.isEmpty()) {
    program->makeCurrent(printer.printerName());
  } else {
    program->makeCurrent(printing::pdfPrinterName());
    program->setNextJobFile(ui::withFilterSuffix(file, QStringLiteral("PDF 文件 (*.pdf)")));
  }
  return true;
}

}  // namespace

ListSettingsDialog::ListSettingsDialog(ListKind kind, VeridaneState& vs, CheckPara& para, ListState& lists,
                                       printing::ProgramPrinter* printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      mKind(kind),
      mVs(vs),
      mPara(para),
      mLists(lists),
      mSet(lists.set(kind)),
      mPrinter(printer) {
  setWindowTitle(QStringLiteral("设 置"));
  // The topic follows the list kind, 1009 for the check list and 1035 for the rights lists, as
  // does the help button's below.
  ui::HelpWindow::setContext(this, listHelpTopic(mKind));
  auto* layout = new QVBoxLayout(this);
  if (kind == ListKind::RightsList) layout->addWidget(buildCutOffFrame());
  auto* frames = new QHBoxLayout;
  frames->addWidget(buildMarginFrame());
  frames->addWidget(buildPageNumberFrame());
  layout->addLayout(frames);
  // The rights lists get their title box from buildCutOffFrame() instead, so mTitle exists for
  // both kinds by the time fill() and storeLayout() use it.
  if (kind == ListKind::CheckList) {
    auto* titleFrame = new QGroupBox(QStringLiteral("标题名称"), this);
    auto* titleLayout = new QVBoxLayout(titleFrame);
    mTitle = new QLineEdit(titleFrame);
    titleLayout->addWidget(mTitle);
    layout->addWidget(titleFrame);
  }
  layout->addWidget(buildPaperFrame());
  auto* buttons = new QHBoxLayout;
  mPrinterButton = new QPushButton(QStringLiteral("打印机..."), this);
  auto* ok = new QPushButton(QStringLiteral("确 定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
  auto* help = new QPushButton(QStringLiteral("帮 助"), this);
  for (QPushButton* button : {mPrinterButton, ok, cancel, help}) {
    // In a QDialog an auto-default button is clicked by Enter. Turning this off keeps Enter in the
    // first page box, which has no event filter, from pressing a button.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(mPrinterButton, &QPushButton::clicked, this, &ListSettingsDialog::choosePrinter);
  connect(ok, &QPushButton::clicked, this, &ListSettingsDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { ui::HelpWindow::showContext(listHelpTopic(mKind)); });
  // choosePrinter() reaches the system dialog only through this function object, so another picker
  // with the same parameters can take its place.
  mPicker = [this](QWidget* parent, int count, int& from, int& to, bool& all) {
    return pickWithPrintDialog(mPrinter, parent, count, from, to, all);
  };
  // All frames must exist by now, since fill() writes to their controls without checking for null.
  fill();
  setFixedSize(sizeHint());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // A third of the spare height goes above the dialog: with 1080 pixels of screen and a dialog
    // 480 high, the top lies at 200.
    move((area.width() - width()) / 2, (area.height() - height()) / 3);
  }
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

QWidget* ListSettingsDialog::buildCutOffFrame() {
  auto* frame = new QGroupBox(QStringLiteral("上报参数"), this);
  auto* grid = new QGridLayout(frame);
  mSystemDate = new QRadioButton(QStringLiteral("按系统时间(动态)"), frame);
  mFixedDate = new QRadioButton(QStringLiteral("按指定时间"), frame);
  mDate = new QLineEdit(frame);
  mTitle = new QLineEdit(frame);
  mSubTitle = new QLineEdit(frame);
  mUnit = new QLineEdit(frame);
  grid->addWidget(new QLabel(QStringLiteral("截止时间"), frame), 0, 0);
  grid->addWidget(mSystemDate, 0, 1);
  grid->addWidget(mFixedDate, 0, 2);
  grid->addWidget(mDate, 0, 3);
  const std::pair<const char16_t*, QLineEdit*> rows[] = {
      {u"标题名称", mTitle}, {u"副 标 题", mSubTitle}, {u"填报单位", mUnit}};
  int row = 1;
  for (const auto& [label, box] : rows) {
    grid->addWidget(new QLabel(QString::fromUtf16(label), frame), row, 0);
    grid->addWidget(box, row++, 1, 1, 3);
  }
  for (QLineEdit* box : {mDate, mTitle, mSubTitle, mUnit}) box->installEventFilter(this);
  // The date box is shown only while the fixed date is chosen. The signal comes only on a change,
  // so fill() sets the first state itself.
  connect(mFixedDate, &QRadioButton::toggled, mDate, &QWidget::setVisible);
  return frame;
}

QWidget* ListSettingsDialog::buildMarginFrame() {
  auto* frame = new QGroupBox(QStringLiteral("边距设置"), this);
  auto* grid = new QGridLayout(frame);
  // Top, left, bottom is the index order that fill() and storeLayout() rely on too.
  const char16_t* labels[] = {u"上边距  (cm)", u"左边距  (cm)", u"下边距  (cm)"};
  for (int i = 0; i < 3; ++i) {
    mMargins[i] = new QLineEdit(frame);
    mMargins[i]->setAlignment(Qt::AlignCenter);
    mMargins[i]->installEventFilter(this);
    mSpinners[i] = new QScrollBar(Qt::Vertical, frame);
    grid->addWidget(new QLabel(QString::fromUtf16(labels[i]), frame), i, 0);
    grid->addWidget(mMargins[i], i, 1);
    grid->addWidget(mSpinners[i], i, 2);
  }
  return frame;
}

QWidget* ListSettingsDialog::buildPageNumberFrame() {
  auto* frame = new QGroupBox(QStringLiteral("页码设置"), this);
  auto* grid = new QGridLayout(frame);
  mPageNumbers = new QCheckBox(QStringLiteral("是否标注页码"), frame);
  mFirstPage = new QLineEdit(frame);
  mFirstPage->setAlignment(Qt::AlignCenter);
  mSpinners[kFirstPageSpinner] = new QScrollBar(Qt::Vertical, frame);
  mStyle = new QComboBox(frame);
  mPosition = new QComboBox(frame);
  auto* firstLabel = new QLabel(QStringLiteral("起始页码"), frame);
  auto* styleLabel = new QLabel(QStringLiteral("风格"), frame);
  auto* positionLabel = new QLabel(QStringLiteral("页码位置"), frame);
  grid->addWidget(mPageNumbers, 0, 0, 1, 3);
  grid->addWidget(firstLabel, 1, 0);
  grid->addWidget(mFirstPage, 1, 1);
  grid->addWidget(mSpinners[kFirstPageSpinner], 1, 2);
  grid->addWidget(styleLabel, 2, 0);
  grid->addWidget(mStyle, 2, 1, 1, 2);
  grid->addWidget(positionLabel, 3, 0);
  grid->addWidget(mPosition, 3, 1, 1, 2);
  // The check box itself is left out of this list; disabled along with the rest, it could not be
  // switched on again.
  mPageNumberControls = {
      mSpinners[kFirstPageSpinner], mFirstPage, firstLabel, styleLabel, positionLabel, mStyle, mPosition};
  connect(mPageNumbers, &QCheckBox::toggled, this, &ListSettingsDialog::enablePageNumberControls);
  return frame;
}

QWidget* ListSettingsDialog::buildPaperFrame() {
  auto* frame = new QGroupBox(QStringLiteral("输出比例"), this);
  auto* row = new QHBoxLayout(frame);
  mA3 = new QRadioButton(QStringLiteral("A3横向(420×297毫米)"), frame);
  mA4 = new QRadioButton(QStringLiteral("A4横向(297×210毫米)"), frame);
  row->addWidget(mA3);
  row->addWidget(mA4);
  return frame;
}

void ListSettingsDialog::fill() {
  mStyle->addItems(kStyles);
  mStyle->setCurrentIndex(mSet.pageNoStyle);
  mPosition->addItems(kPositions);
  mPosition->setCurrentIndex(mSet.pageNoPos);
  const float margins[] = {mSet.topMargin, mSet.leftMargin, mSet.bottomMargin};
  for (int i = 0; i < 3; ++i) mMargins[i]->setText(QString::number(double(margins[i]), 'f', 1));
  mFirstPage->setText(QString::number(mSet.firstPageNo));
  for (int i = 0; i < 4; ++i) {
    mSpinners[i]->setRange(0, 2 * kSpinnerMiddle);
    // Range and middle position are set before the signal is connected, so filling the dialog
    // doesn't count as a click and leaves the margins as loaded.
    mSpinners[i]->setValue(kSpinnerMiddle);
    mSpinnerPositions[i] = kSpinnerMiddle;
    connect(mSpinners[i], &QScrollBar::valueChanged, this, [this, i](int position) { spinnerMoved(i, position); });
  }
  mPageNumbers->setChecked(mSet.pageNoOn);
  // A check box that is already off emits no toggled when set to off, so the controls would stay
  // enabled without this direct call.
  enablePageNumberControls(mSet.pageNoOn);
  mPrinterButton->setEnabled(mVs.gPrinterCount != 0);
  mTitle->setText(mSet.title);
  if (mKind == ListKind::RightsList) {
    (mPara.cutOffMode == 1 ? mSystemDate : mFixedDate)->setChecked(true);
    // With cutOffMode 1 the fixed-date button never changes state and sends no signal; the date
    // box would stay visible without this line.
    mDate->setVisible(mFixedDate->isChecked());
    mDate->setText(mPara.cutOffDate.toString(QStringLiteral("yyyy/M/d")));
    mSubTitle->setText(mSet.subTitle);
    mUnit->setText(mSet.unitName);
  }
  (mPara.outputPage == 1 ? mA4 : mA3)->setChecked(true);
}

void ListSettingsDialog::enablePageNumberControls(bool on) {
  for (QWidget* control : mPageNumberControls) control->setEnabled(on);
}

void ListSettingsDialog::stepSpinner(int box, bool up) {
  // A scroll bar's position shrinks upwards, so up means -1. Going through setValue sends the step
  // down the same path as a mouse click, with the same bounds and the same refusal.
  mSpinners[box]->setValue(mSpinnerPositions[box] + (up ? -1 : 1));
}

// One arrow click: the box's number one step down (the position grew) or up, refused outside the
// bounds or while the box holds no number; a refused step puts the spinner back.
void ListSettingsDialog::spinnerMoved(int box, int position) {
  int& remembered = mSpinnerPositions[box];
  // Only the direction of the move counts, not its length: a jump of several positions is still
  // one step of the number.
  if (position == remembered) return;
  const bool down = position > remembered;
  const bool margin = box != kFirstPageSpinner;
  QLineEdit* text = margin ? mMargins[box] : mFirstPage;
  const std::optional<double> value = numberIn(text);
  const double step = margin ? 0.1 : 1.0;
  const double result = value ? *value + (down ? -step : step) : 0;
  // Only the bound in the direction of travel is tested. A typed margin of 90 can therefore be
  // stepped down to 89.9, though stepping up stops at 80; a first page of 999 refuses the step to
  // 1000.
  const bool inside = margin ? (down ? result >= 0 : result <= 80) : (down ? result >= 1 : result < 1000);
  if (!value || !inside) {
    // Blocking the signal lets the spinner return without calling this method again.
    const QSignalBlocker quiet(mSpinners[box]);
    mSpinners[box]->setValue(remembered);
    return;
  }
  text->setText(plainNumber(result));
  // Remembered only after an accepted step, so it stays the position that a refused step returns
  // to.
  remembered = position;
  text->setFocus();
}

bool ListSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Up and Down move between the fields, as Enter does, and the event is consumed so that neither
  // the box nor the dialog acts on it.
  if (key == Qt::Key_Up) {
    focusPreviousChild();
    return true;
  }
  if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
    focusNextChild();
    return true;
  }
  const bool textBox = watched == mTitle || watched == mSubTitle || watched == mUnit || watched == mDate;
  // Returning true swallows Escape in the rights lists' text boxes, where it would otherwise close
  // the dialog. In the margin boxes it passes through and rejects as usual.
  return key == Qt::Key_Escape && textBox && mKind == ListKind::RightsList;
}

void ListSettingsDialog::choosePrinter() {
  int from = mLists.page.printFrom;
  int to = mLists.page.printTo;
  bool allPages = false;
  // A cancelled picker leaves the stored range untouched.
  if (!mPicker || !mPicker(this, mLists.page.pageCount, from, to, allPages)) return;
  // Page numbers count from 1 here; Print_Report subtracts 1 to get the index. For all pages the
  // picker's from and to are replaced by 1 and pageCount.
  mLists.page.printFrom = qint16(allPages ? 1 : from);
  mLists.page.printTo = qint16(allPages ? mLists.page.pageCount : to);
}

bool ListSettingsDialog::validate() {
  // The date is checked only when it will be used: with the system date chosen, storeCutOff()
  // never reads the box.
  if (mKind == ListKind::RightsList && mFixedDate->isChecked() && !dateIn(mDate->text()).isValid())
    return refuse(this, QStringLiteral("指定时间输入错误..."));
  for (const QLineEdit* box : mMargins) {
    const std::optional<double> margin = numberIn(box);
    // Margins are stored as float, so a finite double beyond float's range, such as 1e300, is
    // refused before the conversion.
    if (!margin || std::abs(*margin) > std::numeric_limits<float>::max())
      return refuse(this, QStringLiteral("页边距输入错误..."));
  }
  const std::optional<double> first = numberIn(mFirstPage);
  // The rounded value is what gets stored, so the range test rounds too: 32767.4 passes as 32767,
  // while 32768 is refused.
  if (!first || std::nearbyint(*first) < std::numeric_limits<qint16>::min() ||
      std::nearbyint(*first) > std::numeric_limits<qint16>::max())
    return refuse(this, QStringLiteral("起始页码输入错误..."));
  return true;
}

void ListSettingsDialog::storeLayout() {
  quint8& result = mVs.gDlgResult;
  // Writes a field only when it differs and raises the result to at least 1; max keeps a higher
  // result from being lowered.
  const auto store = [&result](auto& field, auto value) {
    if (field == value) return;
    field = value;
    result = std::max<quint8>(result, 1);
  };
  // Requires a successful validate(), because the optionals are dereferenced unchecked here and
  // below. The cast to float matters for the comparison: "1.4" read as a double differs from a
  // stored 1.4f, and an untouched margin would count as changed.
  store(mSet.leftMargin, float(*numberIn(mMargins[1])));
  store(mSet.topMargin, float(*numberIn(mMargins[0])));
  store(mSet.bottomMargin, float(*numberIn(mMargins[2])));
  const double first = *numberIn(mFirstPage);
  if (first != mSet.firstPageNo) {
    mSet.firstPageNo = qint16(std::nearbyint(first));
    result = std::max<quint8>(result, 1);
  }
  store(mSet.pageNoOn, mPageNumbers->isChecked());
  store(mSet.pageNoStyle, qint16(mStyle->currentIndex()));
  store(mSet.pageNoPos, qint16(mPosition->currentIndex()));
  store(mSet.title, mTitle->text());
  if (mKind == ListKind::RightsList) {
    store(mSet.subTitle, mSubTitle->text());
    store(mSet.unitName, mUnit->text());
  }
}

void ListSettingsDialog::storeCutOff() {
  if (mKind != ListKind::RightsList) return;
  if (mSystemDate->isChecked()) {
    // A list already following the system date keeps its stored date; only the switch from the
    // fixed date takes today's and reports 2.
    if (mPara.cutOffMode != 2) return;
    mPara.cutOffMode = 1;
    mPara.cutOffDate = QDate::currentDate();
    mVs.gDlgResult = 2;
    return;
  }
  // Switching to a fixed date doesn't raise the result by itself. If the box still holds the
  // stored date, the list's cut-off date is unchanged, and the method returns below.
  if (mPara.cutOffMode == 1) mPara.cutOffMode = 2;
  const QDate date = dateIn(mDate->text());
  if (date == mPara.cutOffDate) return;
  mPara.cutOffDate = date;
  mVs.gDlgResult = 2;
}

void ListSettingsDialog::storePaper() {
  // outputPage is 1 for A4 and 2 for A3. Any other value is shown as A3 by fill() and stays as it
  // is unless it is 1 or 2 here.
  if (mA3->isChecked() && mPara.outputPage == 1) {
    mPara.outputPage = 2;
    mVs.gDlgResult = 2;
  } else if (mA4->isChecked() && mPara.outputPage == 2) {
    mPara.outputPage = 1;
    mVs.gDlgResult = 2;
  }
}

bool ListSettingsDialog::confirm() {
  // All checks come before the first write, and the dialog stays open on a refusal.
  if (!validate()) return false;
  // The layout goes first because it can only raise the result to 1; the cut-off date and paper
  // steps then overwrite it with 2 where they apply.
  storeLayout();
  storeCutOff();
  storePaper();
  accept();
  return true;
}

quint8 runListSettings(QWidget* parent, ListKind kind, VeridaneState& vs, CheckPara& para, ListState& lists,
                       printing::ProgramPrinter* printer) {
  // Cleared before the dialog opens, because the store methods only ever raise it; after a cancel
  // the caller therefore gets 0, even if a page range was chosen meanwhile.
  vs.gDlgResult = 0;
  ListSettingsDialog dialog(kind, vs, para, lists, printer, parent);
  dialog.exec();
  return vs.gDlgResult;
}

}  // namespace veridane::lists
