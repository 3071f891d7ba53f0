/*
 * Shows a small dialog for the print offset, heading and number of copies of the report held by
 * the engine, and applies the entries when the user leaves by the exit button. The constructor
 * fills the boxes from ReportEngine, exitClicked passes their raw text to ApplyPreviewSetup, and
 * the result decides whether the dialog closes. ApplyPreviewSetup does all parsing and checking,
 * and touches the engine and printer only after every check has passed. Dialog and function share
 * one rule for choosing between the first-page and continuation-page offsets, so both must use the
 * same test.
 */
#include "veltrane/printing/L_FrmPreviewSetup.h"

#include "common/core/db/Connection.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/printing/LayoutDatabase.h"
#include "veltrane/printing/ReportContext.h"
#include "veltrane/printing/ReportEngine.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {

constexpr double kMaxOffset = 300;  // mm either way
constexpr int kMaxCopies = 999;

}  // namespace

// Sets the starting state of the heading box by report id: 7 starts ticked, 9 unticked but
// changeable, and an unlisted id such as 3 is greyed out.
HeadingChoice HeadingChoiceFor(qint32 reportId) {
  switch (reportId) {
    case 2:
    case 7:
    case 8:
    case 15:
      return HeadingChoice::Ticked;
    case 9:
    case 14:
    case 16:
    case 17:
    case 20:
      return HeadingChoice::Unticked;
    default:
      return HeadingChoice::Disabled;
  }
}

PreviewSetupResult ApplyPreviewSetup(ReportContext& context, const PreviewSetupInput& input, QWidget* parent) {
  ReportEngine& engine = context.engine;
  // Text that yields no number counts as 0 here, whereas an unreadable copy count is refused
  // below.
  const double x = vb::cDbl(input.offsetX).value_or(0);
  const double y = vb::cDbl(input.offsetY).value_or(0);
  // The limit itself is accepted: 300 and -300 pass, 300.5 is refused.
  if (std::abs(x) > kMaxOffset || std::abs(y) > kMaxOffset) {
    ui::information(parent, QStringLiteral("偏移数值设置无效!"), QString());
    return PreviewSetupResult::OffsetRefused;
  }
  const std::optional<double> copies = vb::cDbl(input.copies);
  // Either conversion may yield nothing, and the test below refuses both cases along with counts
  // outside 1 to 999.
  const std::optional<qint32> wholeCopies = copies ? vb::cLng(*copies) : std::nullopt;
  if (!wholeCopies || *wholeCopies < 1 || *wholeCopies > kMaxCopies) {
    ui::warning(parent, QStringLiteral("打印份数应输入数值!"), QStringLiteral("提示"));
    return PreviewSetupResult::CopiesRefused;
  }
  const auto rows =
      context.layouts.scalar(QStringLiteral("select count(*) from tReport where ID = ?"), {engine.reportId});
  if (!rows) {
    ui::critical(parent, rows.error().message, QStringLiteral("错误"));
    return PreviewSetupResult::ReadFailed;
  }
  // The one failure that returns without showing a message.
  if (rows->toInt() < 1) return PreviewSetupResult::LayoutMissing;

  // Page 1 uses offsetX and offsetY; from page 2 on, a report with continuation pages uses the
  // second pair, which is set in the engine but not stored in the database here.
  const bool continuation = engine.hasContinuationPages() && engine.currentPage >= 2;
  if (continuation) {
    engine.offsetX2 = x;
    engine.offsetY2 = y;
  } else {
    // Stored before the engine is changed, so a failed write leaves the old offsets in force.
    const db::DbResult stored = StoreReportOffsets(context.layouts, engine.reportId, x, y);
    if (!stored) {
      ui::critical(parent, stored.message, QStringLiteral("错误"));
      return PreviewSetupResult::StoreFailed;
    }
    engine.offsetX = x;
    engine.offsetY = y;
  }
  engine.showContinuationParts(engine.currentPage);
  engine.printHeading = input.printHeading;
  context.printer.setCopies(*wholeCopies);
  return PreviewSetupResult::Applied;
}

L_FrmPreviewSetup::L_FrmPreviewSetup(ReportContext& context, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mContext(context),
      mOffsetX(new QLineEdit(this)),
      mOffsetY(new QLineEdit(this)),
      mCopies(new QLineEdit(this)),
      mHeading(new QCheckBox(QStringLiteral("打印文头"), this)) {
  setWindowTitle(QStringLiteral("图件打印辅助选项"));
  auto* offsets = new QGroupBox(QStringLiteral("打印图件整体偏移（单位mm）"), this);
  auto* grid = new QGridLayout(offsets);
  grid->addWidget(new QLabel(QStringLiteral("横向"), offsets), 0, 0);
  grid->addWidget(mOffsetX, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("纵向"), offsets), 1, 0);
  grid->addWidget(mOffsetY, 1, 1);
  auto* copiesRow = new QHBoxLayout;
  copiesRow->addWidget(mHeading);
  copiesRow->addStretch();
  copiesRow->addWidget(new QLabel(QStringLiteral("份数："), this));
  copiesRow->addWidget(mCopies);
  mCopies->setMaximumWidth(60);
  auto* exit = new QPushButton(QStringLiteral("退出"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(offsets);
  layout->addLayout(copiesRow);
  layout->addWidget(exit, 0, Qt::AlignRight);
  connect(exit, &QPushButton::clicked, this, &L_FrmPreviewSetup::exitClicked);
  for (QLineEdit* box : {mOffsetX, mOffsetY, mCopies}) box->installEventFilter(this);

  const ReportEngine& engine = context.engine;
  // Must match the test in ApplyPreviewSetup, or the values shown from one pair would be written
  // to the other.
  const bool continuation = engine.hasContinuationPages() && engine.currentPage >= 2;
  mOffsetX->setText(vb::cStr(continuation ? engine.offsetX2 : engine.offsetX));
  mOffsetY->setText(vb::cStr(continuation ? engine.offsetY2 : engine.offsetY));
  const HeadingChoice heading = HeadingChoiceFor(engine.reportId);
  // A disabled box is also unticked, so those reports are applied with printHeading false.
  mHeading->setChecked(heading == HeadingChoice::Ticked);
  mHeading->setEnabled(heading != HeadingChoice::Disabled);
  // Starts at 1 whatever the printer is set to, so leaving it alone sets the printer to one copy.
  mCopies->setText(QStringLiteral("1"));
  adjustSize();
  setFixedSize(sizeHint());
  // Centring needs the final width and height, hence after the size is fixed.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void L_FrmPreviewSetup::exitClicked() {
  const PreviewSetupInput input{mOffsetX->text(), mOffsetY->text(), mHeading->isChecked(), mCopies->text()};
  // Any other result keeps the dialog open with the entries intact for correction.
  if (ApplyPreviewSetup(mContext, input, this) == PreviewSetupResult::Applied) accept();
}

bool L_FrmPreviewSetup::eventFilter(QObject* watched, QEvent* event) {
  // Enter, and the character "(" after it has gone into the box, move the focus on like Tab.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      focusNextChild();
      // Consuming the key keeps Enter from reaching the dialog, where it could press the exit
      // button.
      return true;
    }
    if (key->text() == QStringLiteral("(")) {
      QDialog::eventFilter(watched, event);
      // Returning true stops the box from handling the key itself, so the character is inserted by
      // hand. The cast holds because the filter is installed on the three line edits alone.
      static_cast<QLineEdit*>(watched)->insert(key->text());
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace report
