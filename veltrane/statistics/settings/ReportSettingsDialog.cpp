/*
 * Builds one settings dialog in three variants (price, issue, mineral) that share margins, page
 * numbers and buttons but have their own information box. The constructor creates the controls,
 * then fills them from mSettings and chains the tab order, so both later steps can rely on the
 * controls of their kind. On OK, confirm() collects the raw texts through entry(), has
 * confirmSettings check them and keeps the result, which edit() hands to the caller. Controls a
 * variant lacks stay null, and entry() takes the stored value for the settings behind them.
 */
#include "veltrane/statistics/settings/ReportSettingsDialog.h"

#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "veltrane/statistics/settings/SpinArrows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stats {

namespace {

// Positions in mText. The price variant creates just the first three boxes, which is why entry()
// tests the title and subtitle boxes for null.
enum TextIndex { kReviewer = 0, kPreparer = 1, kUnit = 2, kTitle = 3, kSubtitle = 4 };

// One decimal is shown, so a stored 2.54 appears as "2.5", and that text is what entry() reads
// back.
QString marginText(float value) {
  return QString::number(double(value), 'f', 1);
}

// An invalid date shows as an empty box.
QString dateText(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QLabel* label(const char* text) {
  return new QLabel(QString::fromUtf8(text));
}

}  // namespace

ReportSettingsDialog::ReportSettingsDialog(SettingsKind kind, const session::Report_Settings& settings,
                                           SettingsDialogContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mKind(kind),
      mSettings(settings),
      mContext(std::move(context)) {
  setWindowTitle(QStringLiteral("设 置"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kind == SettingsKind::Price   ? buildPriceInfo()
                    : kind == SettingsKind::Issue ? buildIssueInfo()
                                                  : buildMineralInfo());
  layout->addWidget(buildMargins());
  layout->addWidget(buildPageNumbers());
  // buildButtons also fills mFocusOrder, which setTabOrders needs.
  layout->addWidget(buildButtons());
  fill();
  setTabOrders();
  adjustSize();
  setFixedSize(sizeHint());
  // Placed after the size is fixed, because width() and height() enter the sum. The dialog is
  // centred across the window with a third of the spare height above it: 900 against 600 leaves
  // 100 pixels on top.
  if (mContext.windowGeometry.isValid()) {
    const QRect w = mContext.windowGeometry;
    move(w.left() + (w.width() - width()) / 2, w.top() + (w.height() - height()) / 3);
  }
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
  mMargin[0]->setFocus();
}

// The caller's settings are overwritten on acceptance alone; cancelling returns None and leaves
// them as they were.
session::SettingsChange ReportSettingsDialog::edit(SettingsKind kind, session::Report_Settings& settings,
                                                   const SettingsDialogContext& context, QWidget* parent) {
  ReportSettingsDialog dialog(kind, settings, context, parent);
  if (dialog.exec() != QDialog::Accepted) return session::SettingsChange::None;
  settings = dialog.settings();
  return dialog.change();
}

// Boxes made here get the event filter that moves the focus with the arrow keys and Enter; a line
// edit created directly would miss it.
QLineEdit* ReportSettingsDialog::textEdit() {
  auto* box = new QLineEdit;
  box->installEventFilter(this);
  return box;
}

// Returns the box and hands its arrows out through the reference. Neither has a parent yet, so the
// caller must add both to a layout, which gives them their owner.
QLineEdit* ReportSettingsDialog::numberBox(SpinArrows*& arrows, SpinBox kind) {
  QLineEdit* box = textEdit();
  box->setAlignment(Qt::AlignCenter);
  box->setFixedWidth(kind == SpinBox::Margin ? 46 : 34);
  arrows = new SpinArrows;
  connect(arrows, &SpinArrows::stepped, this, [this, box, kind](bool up) {
    // When spinStep yields no value, the text stays as it is.
    if (const std::optional<QString> next = spinStep(box->text(), kind, up)) box->setText(*next);
    box->setFocus();
  });
  return box;
}

QGroupBox* ReportSettingsDialog::buildMargins() {
  auto* frame = new QGroupBox(QStringLiteral("边距设置"));
  auto* row = new QHBoxLayout(frame);
  const bool price = mKind == SettingsKind::Price;
  // The order top, left, bottom is shared with fill() and entry(), which address mMargin by index.
  const char* const names[] = {"上边距", "左边距", "下边距"};
  for (int i = 0; i < 3; ++i) {
    row->addWidget(
        new QLabel(QString::fromUtf8(names[i]) + (price ? QStringLiteral("  (cm)") : QStringLiteral("(cm)"))));
    mMargin[i] = numberBox(mMarginArrows[i], SpinBox::Margin);
    row->addWidget(mMargin[i]);
    row->addWidget(mMarginArrows[i]);
  }
  return frame;
}

QGroupBox* ReportSettingsDialog::buildPageNumbers() {
  auto* frame = new QGroupBox(QStringLiteral("页码设置"));
  auto* grid = new QGridLayout(frame);
  mPageNumbers = new QCheckBox(QStringLiteral("是否标注页码"));
  // clicked is not emitted by setChecked, so fill() has to call enablePageNumbers itself.
  connect(mPageNumbers, &QCheckBox::clicked, this, &ReportSettingsDialog::enablePageNumbers);
  grid->addWidget(mPageNumbers, 0, 0, 1, 3);
  mStartPage = numberBox(mStartPageArrows, SpinBox::StartPage);
  mStyle = new QComboBox;
  // The item positions are the stored values: fill() sets Page_No_Style and Page_No_Pos as indexes
  // and entry() reads them back. Reordering the items would change the meaning of saved settings.
  mStyle->addItems({QStringLiteral("单独页码"), QStringLiteral("两边加'-'"), QStringLiteral("两边加'.'")});
  mPosition = new QComboBox;
  mPosition->addItems(
      {QStringLiteral("页码居左"), QStringLiteral("页码居右"), QStringLiteral("页码居中"), QStringLiteral("左右交错")});
  QLabel* startLabel = label("起始页码");
  QLabel* positionLabel = label("页码位置");
  QLabel* styleLabel = label("风格");
  auto* start = new QHBoxLayout;
  start->addWidget(startLabel);
  start->addWidget(mStartPage);
  start->addWidget(mStartPageArrows);
  grid->addLayout(start, 1, 0);
  grid->addWidget(positionLabel, 1, 1);
  grid->addWidget(mPosition, 1, 2);
  grid->addWidget(styleLabel, 1, 3);
  grid->addWidget(mStyle, 1, 4);
  // The labels are listed too, so that they grey out together with their fields.
  mPageNumberControls = {mStartPage, mStartPageArrows, mStyle, mPosition, startLabel, positionLabel, styleLabel};
  return frame;
}

QGroupBox* ReportSettingsDialog::buildPriceInfo() {
  auto* frame = new QGroupBox(QStringLiteral("填报信息"));
  auto* grid = new QGridLayout(frame);
  // In this variant the two mDate boxes hold plain years, not dates.
  mDate[0] = textEdit();
  mDate[1] = textEdit();
  grid->addWidget(label("起止年度"), 0, 0);
  grid->addWidget(mDate[0], 0, 1);
  grid->addWidget(label("至"), 0, 2);
  grid->addWidget(mDate[1], 0, 3);
  // The button ids are the price modes that entry() reports. The group makes the buttons exclusive
  // but does not own them; the frame does, through the grid.
  mChoice = new QButtonGroup(this);
  mChoice->addButton(new QRadioButton(QStringLiteral("按年度分期")), 0);
  mChoice->addButton(new QRadioButton(QStringLiteral("按总价款")), 1);
  grid->addWidget(mChoice->button(0), 1, 1);
  grid->addWidget(mChoice->button(1), 1, 3);
  for (int i : {kReviewer, kPreparer, kUnit}) mText[i] = textEdit();
  addNameRows(grid, 2, 3);
  return frame;
}

// The boxes in mText must exist before this is called. unitSpan is the number of grid columns the
// unit box covers, 4 in the wider mineral grid and 3 otherwise.
void ReportSettingsDialog::addNameRows(QGridLayout* grid, int row, int unitSpan) {
  const bool spaced = mKind != SettingsKind::Price;  // the sister dialogs space their short labels
  grid->addWidget(label(spaced ? "审 核 人" : "审核人"), row, 0);
  grid->addWidget(mText[kReviewer], row, 1);
  grid->addWidget(label(spaced ? "制 表 人" : "制表人"), row, 2);
  grid->addWidget(mText[kPreparer], row, 3);
  grid->addWidget(label("填报单位"), row + 1, 0);
  grid->addWidget(mText[kUnit], row + 1, 1, 1, unitSpan);
}

QGroupBox* ReportSettingsDialog::buildIssueInfo() {
  auto* frame = new QGroupBox(QStringLiteral("填报信息"));
  auto* grid = new QGridLayout(frame);
  for (int i = 0; i < 2; ++i) {
    mDate[i] = textEdit();
    mDateLabel[i] = label(i == 0 ? "开始日期" : "截止日期");
    grid->addWidget(mDateLabel[i], 0, 2 * i);
    grid->addWidget(mDate[i], 0, 2 * i + 1);
    // textChanged also fires on setText, so filling in the dates can rewrite the subtitle just as
    // typing does.
    connect(mDate[i], &QLineEdit::textChanged, this, &ReportSettingsDialog::applyYearSubtitle);
  }
  for (QLineEdit*& box : mText) box = textEdit();
  grid->addWidget(label("标    题"), 1, 0);
  grid->addWidget(mText[kTitle], 1, 1, 1, 3);
  grid->addWidget(label("副 标 题"), 2, 0);
  grid->addWidget(mText[kSubtitle], 2, 1, 1, 3);
  addNameRows(grid, 3, 3);
  mOwnLevel = new QCheckBox(QStringLiteral("仅统计本级发证项目"));
  mWriteLog = new QCheckBox(QStringLiteral("写入统计日志文件"));
  grid->addWidget(mOwnLevel, 5, 0, 1, 2);
  grid->addWidget(mWriteLog, 5, 2, 1, 2);
  return frame;
}

QGroupBox* ReportSettingsDialog::buildMineralInfo() {
  auto* frame = new QGroupBox(QStringLiteral("填报信息"));
  auto* grid = new QGridLayout(frame);
  grid->addWidget(label("类型选择"), 0, 0);
  mChoice = new QButtonGroup(this);
  const char* const types[] = {"按年度", "按季度", "按月份", "自定义"};
  for (int type = 1; type <= 4; ++type) {
    auto* button = new QRadioButton(QString::fromUtf8(types[type - 1]));
    // The ids 1 to 4 are the period types that are stored, and they double as the grid column.
    mChoice->addButton(button, type);
    grid->addWidget(button, 0, type);
  }
  connect(mChoice, &QButtonGroup::idClicked, this, &ReportSettingsDialog::switchPeriodType);
  mYears = new QComboBox;
  mPart = new QComboBox;
  for (int i = 0; i < 2; ++i) {
    mDate[i] = textEdit();
    mDateLabel[i] = label(i == 0 ? "开始日期" : "截止日期");
    mDateLabel[i]->setAlignment(Qt::AlignCenter);
    auto* place = new QHBoxLayout;
    // Each place holds a list and a date box side by side; switchPeriodType shows the date boxes
    // for the free period and the lists for the others, so at most one of the two is visible.
    place->addWidget(i == 0 ? mYears : mPart);
    place->addWidget(mDate[i]);
    grid->addWidget(mDateLabel[i], 1, 2 * i);
    grid->addLayout(place, 1, 2 * i + 1, 1, 1 + i);
    // While either date is half typed and does not parse, the last automatic subtitle stays.
    connect(mDate[i], &QLineEdit::textChanged, this, [this] {
      if (vb::cDate(mDate[0]->text()) && vb::cDate(mDate[1]->text())) applyAutoSubtitle();
    });
  }
  // activated reports choices by the user and not setCurrentIndex, so code that selects an entry
  // must call applyAutoSubtitle itself.
  connect(mYears, &QComboBox::activated, this, &ReportSettingsDialog::applyAutoSubtitle);
  connect(mPart, &QComboBox::activated, this, &ReportSettingsDialog::applyAutoSubtitle);
  for (QLineEdit*& box : mText) box = textEdit();
  mAutoSubtitle = new QCheckBox(QStringLiteral("自动副标题"));
  connect(mAutoSubtitle, &QCheckBox::clicked, this, &ReportSettingsDialog::applyAutoSubtitle);
  mOwnLevel = new QCheckBox(QStringLiteral("仅统计本级发证项目"));
  grid->addWidget(label("标    题"), 2, 0);
  grid->addWidget(mText[kTitle], 2, 1, 1, 4);
  grid->addWidget(label("副 标 题"), 3, 0);
  grid->addWidget(mText[kSubtitle], 3, 1, 1, 3);
  grid->addWidget(mAutoSubtitle, 3, 4);
  addNameRows(grid, 4, 4);
  grid->addWidget(mOwnLevel, 6, 1, 1, 2);
  return frame;
}

QWidget* ReportSettingsDialog::buildButtons() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  mPrinter = new QPushButton(QStringLiteral("打印机..."));
  // Any count other than 0 enables the button.
  mPrinter->setEnabled(mContext.printerCount != 0);
  connect(mPrinter, &QPushButton::clicked, this, [this] {
    if (mContext.printerSetup) mContext.printerSetup(this);
  });
  layout->addWidget(mPrinter);
  layout->addStretch();
  auto* ok = new QPushButton(QStringLiteral("确 定"));
  auto* cancel = new QPushButton(QStringLiteral("取 消"));
  connect(ok, &QPushButton::clicked, this, &ReportSettingsDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  QList<QPushButton*> buttons{ok, cancel};
  // The issue variant has no help button, so mFocusOrder ends with cancel there.
  if (mKind != SettingsKind::Issue) {
    auto* help = new QPushButton(QStringLiteral("帮 助"));
    connect(help, &QPushButton::clicked, this, [this] {
      // The price settings have their own help page; the main-mineral settings open their window's.
      const int context = mContext.helpContext != 0 ? mContext.helpContext : mKind == SettingsKind::Price ? 4241 : 0;
      // A mineral dialog opened without a help context ends up with 0, and the button then does
      // nothing.
      if (context != 0) ui::HelpWindow::showContext(context);
    });
    buttons << help;
  }
  for (QPushButton* button : buttons) {
    button->setAutoDefault(false);  // Enter and Esc press no button
    layout->addWidget(button);
  }
  mPrinter->setAutoDefault(false);
  // The printer button comes first, although the tab order differs from the creation order of the
  // dialog's other parts.
  mFocusOrder << mPrinter << buttons.first() << buttons.at(1);
  if (buttons.size() > 2) mFocusOrder << buttons.at(2);
  return row;
}

void ReportSettingsDialog::fill() {
  const session::Report_Settings& s = mSettings;
  mStyle->setCurrentIndex(s.Page_No_Style);
  mPosition->setCurrentIndex(s.Page_No_Pos);
  const float margins[] = {s.Top_Margin, s.Left_Margin, s.Bottom_Margin};
  for (int i = 0; i < 3; ++i) mMargin[i]->setText(marginText(margins[i]));
  mStartPage->setText(QString::number(s.First_Page_No));
  mPageNumbers->setChecked(s.Page_No_On);
  enablePageNumbers(s.Page_No_On);
  if (mKind == SettingsKind::Price) {
    mDate[0]->setText(QString::number(s.First_Year));
    mDate[1]->setText(QString::number(s.Last_Year));
    // Any stored mode other than 0 selects the second button.
    mChoice->button(s.Price_Mode != 0 ? 1 : 0)->setChecked(true);
  }
  mText[kReviewer]->setText(s.Reviewer);
  mText[kPreparer]->setText(s.Preparer);
  mText[kUnit]->setText(s.Report_Unit);
  if (mKind == SettingsKind::Price) return;
  mText[kTitle]->setText(s.Title);
  mOwnLevel->setChecked(s.Own_Level_Only);
  if (mKind == SettingsKind::Issue) {
    // The stored subtitle goes in before the dates. Were it set last, it would replace the one
    // that the date boxes' textChanged has just derived.
    mText[kSubtitle]->setText(s.Sub_Title);
    mDate[0]->setText(dateText(s.Start_Date));  // the subtitle follows a period of whole years
    mDate[1]->setText(dateText(s.End_Date));
    mWriteLog->setChecked(s.Write_Log);
    return;
  }
  fillMineralPeriod();
}

void ReportSettingsDialog::fillMineralPeriod() {
  const session::Report_Settings& s = mSettings;
  // A stored type outside the range is pulled to the nearest one, 0 to 1 and 9 to 4, so a button
  // always exists for it.
  const int type = qBound(1, int(s.Period_Type), 4);
  mChoice->button(type)->setChecked(true);
  // Must run before the stored period is selected, because it refills the lists and picks the last
  // completed period. It is called here since setChecked does not emit idClicked.
  switchPeriodType(type);
  mDate[0]->setText(dateText(s.Start_Date));
  mDate[1]->setText(dateText(s.End_Date));
  if (type <= 3) {
    const int year = mYears->findText(QString::number(s.Start_Date.year()) + QStringLiteral("年"));
    // A year missing from the list, as with an invalid start date, falls back to the last entry,
    // the year after today's.
    mYears->setCurrentIndex(year >= 0 ? year : mYears->count() - 1);
    // The part comes from the end date: month 6 gives (6 - 1) / 3 = 1, the second quarter, and for
    // a monthly period 6 - 1 = 5, the sixth entry.
    if (type == 2) mPart->setCurrentIndex((s.End_Date.month() - 1) / 3);
    if (type == 3) mPart->setCurrentIndex(s.End_Date.month() - 1);
  }
  mText[kSubtitle]->setText(s.Sub_Title);
  mAutoSubtitle->setChecked(s.Auto_Sub_Title);
  // With the automatic subtitle on, this replaces the stored text set just above; with it off, the
  // stored text stays and can be edited.
  applyAutoSubtitle();
}

// Disabled controls keep their values, and entry() still reads them.
void ReportSettingsDialog::enablePageNumbers(bool on) {
  for (QWidget* control : mPageNumberControls) control->setEnabled(on);
}

// Shows the controls that belong to the period type and, for types 1 to 3, rebuilds both lists. A
// choice made under the previous type is therefore lost, while the texts of the hidden date boxes
// stay.
void ReportSettingsDialog::switchPeriodType(int type) {
  const bool free = type == 4;
  mYears->setVisible(!free);
  mPart->setVisible(type == 2 || type == 3);
  mDate[0]->setVisible(free);
  mDate[1]->setVisible(free);
  mDateLabel[1]->setVisible(type != 1);
  mDateLabel[0]->setText(free ? QStringLiteral("开始日期") : QStringLiteral("年  度"));
  mDateLabel[1]->setText(free        ? QStringLiteral("截止日期")
                         : type == 2 ? QStringLiteral("季  度")
                                     : QStringLiteral("月  份"));
  if (!free) {
    mYears->clear();
    for (int year = 1998; year <= mContext.today.year() + 1; ++year) mYears->addItem(QStringLiteral("%1年").arg(year));
    mPart->clear();
    // Four quarters, twelve months, or no entries for a whole year, where the list is hidden
    // anyway.
    for (int n = 1; n <= (type == 2 ? 4 : type == 3 ? 12 : 0); ++n)
      mPart->addItem(type == 2 ? QStringLiteral("第%1季度").arg(n) : QStringLiteral("%1月").arg(n));
    const auto [year, index] = lastCompletedPeriod(type, mContext.today);
    mYears->setCurrentIndex(mYears->findText(QStringLiteral("%1年").arg(year)));
    mPart->setCurrentIndex(index);
  }
  applyAutoSubtitle();
}

void ReportSettingsDialog::applyAutoSubtitle() {
  // The check box exists in the mineral variant alone, and there it is created after the date
  // boxes whose changes lead here.
  if (!mAutoSubtitle) return;
  const bool automatic = mAutoSubtitle->isChecked();
  mText[kSubtitle]->setEnabled(!automatic);
  // Turning the automatic subtitle off keeps the last generated text as a starting point for
  // editing.
  if (!automatic) return;
  mText[kSubtitle]->setText(autoSubtitle(mChoice->checkedId(), mYears->currentText(), mPart->currentText(),
                                         mDate[0]->text(), mDate[1]->text()));
}

void ReportSettingsDialog::applyYearSubtitle() {
  // When the two dates give no year subtitle, whatever the user typed stays.
  if (const std::optional<QString> subtitle = yearSubtitle(mDate[0]->text(), mDate[1]->text()))
    mText[kSubtitle]->setText(*subtitle);
}

QRadioButton* ReportSettingsDialog::periodButton(int type) const {
  // Null in the issue variant, which has no button group, and for an id the group does not know.
  return mChoice ? qobject_cast<QRadioButton*>(mChoice->button(type)) : nullptr;
}

// Gathers the controls as raw texts without checking them; confirmSettings does that. Where a
// variant has no control for the title, subtitle, own-level or log setting, the stored value is
// passed on so that confirming does not lose it.
SettingsEntry ReportSettingsDialog::entry() const {
  SettingsEntry e;
  e.topMargin = mMargin[0]->text();
  e.leftMargin = mMargin[1]->text();
  e.bottomMargin = mMargin[2]->text();
  e.firstPage = mStartPage->text();
  e.pageNoOn = mPageNumbers->isChecked();
  e.style = mStyle->currentIndex();
  e.position = mPosition->currentIndex();
  const auto text = [this](int i) { return mText[i] ? mText[i]->text() : QString(); };
  e.reviewer = text(kReviewer);
  e.preparer = text(kPreparer);
  e.reportUnit = text(kUnit);
  e.title = mText[kTitle] ? text(kTitle) : mSettings.Title;
  e.subtitle = mText[kSubtitle] ? text(kSubtitle) : mSettings.Sub_Title;
  e.firstText = mDate[0]->text();
  e.secondText = mDate[1]->text();
  e.ownLevelOnly = mOwnLevel ? mOwnLevel->isChecked() : mSettings.Own_Level_Only;
  e.writeLog = mWriteLog ? mWriteLog->isChecked() : mSettings.Write_Log;
  if (mKind == SettingsKind::Price) e.priceMode = mChoice->checkedId();
  if (mKind == SettingsKind::Mineral) {
    e.periodType = mChoice->checkedId();
    if (e.periodType <= 3) {
      // For a year, quarter or month the lists decide and the texts of the hidden date boxes are
      // replaced. vb::val takes the leading number, so "2024年" gives 2024.
      const auto [start, end] = periodDates(e.periodType, int(vb::val(mYears->currentText())), mPart->currentIndex());
      e.firstText = start.toString(QStringLiteral("yyyy-M-d"));
      e.secondText = end.toString(QStringLiteral("yyyy-M-d"));
    }
  }
  return e;
}

void ReportSettingsDialog::confirm() {
  const SettingsConfirm outcome = confirmSettings(mKind, entry(), mSettings);
  // A refusal leaves the dialog open with the entries and mSettings unchanged, so the user can
  // correct them.
  if (!outcome.accepted()) {
    ui::notify(this, outcome.refusal, ui::MsgIcon::Warning, QStringLiteral("错误"));
    return;
  }
  if (mKind == SettingsKind::Mineral && mChoice->checkedId() <= 3) {  // the hidden boxes hold the period
    // Setting these texts may refresh the automatic subtitle box, but the outcome has already been
    // computed and is not affected.
    mDate[0]->setText(outcome.settings.Start_Date.toString(QStringLiteral("yyyy-M-d")));
    mDate[1]->setText(outcome.settings.End_Date.toString(QStringLiteral("yyyy-M-d")));
  }
  mSettings = outcome.settings;
  // Settings and change are stored before accept(), because edit() reads both as soon as exec()
  // returns.
  mChange = outcome.change;
  accept();
}

void ReportSettingsDialog::setTabOrders() {
  // The chain departs from the layout: the bottom margin comes after the buttons, followed by the
  // date boxes. Up, Down and Enter follow it too, since the event filter moves the focus along the
  // same chain.
  QList<QWidget*> order{mMargin[0], mMargin[1], mPageNumbers, mStartPage, mStyle, mPosition};
  order << mFocusOrder << mMargin[2] << mDate[0] << mDate[1];
  if (mKind == SettingsKind::Price) {
    order << mText[kReviewer] << mText[kPreparer] << mText[kUnit];
  } else {
    order << mText[kTitle] << mText[kSubtitle] << mText[kReviewer] << mText[kPreparer] << mText[kUnit];
    if (mKind == SettingsKind::Mineral)
      order << mChoice->button(1) << mChoice->button(2) << mChoice->button(3) << mChoice->button(4) << mAutoSubtitle
            << mYears << mPart;
    order << mOwnLevel;
    if (mWriteLog) order << mWriteLog;
  }
  // setTabOrder links two widgets at a time, so the list is joined pair by pair.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

bool ReportSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !qobject_cast<QLineEdit*>(watched))
    return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Up is swallowed if the focus could move and otherwise goes on to the box.
  if (key == Qt::Key_Up) return focusNextPrevChild(false);
  if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
    focusNextPrevChild(true);
    return true;  // Enter types nothing
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace stats
