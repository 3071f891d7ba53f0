/*
 * Runs the print choice dialog for one delineation. The constructor builds the controls and opens
 * a layout session that serves every report printed until the dialog closes. Printing and editing
 * both go first through caseStored(), and the letter is then made anew into mLetter, from which
 * the printer or the editor takes it. The map sheet is the exception to the layout session: it is
 * drawn by the callback in the request.
 */
#include "veltrane/registration/prearea/PreArea_Print.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/documents/LayoutSession.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/documents/gwEdit.h"
#include "veltrane/printing/SetPrinter.h"
#include "veltrane/printing/documents/CaseLookups.h"
#include "veltrane/printing/documents/DocumentPrinting.h"
#include "veltrane/registration/prearea/PreAreaRecord.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace registration {

namespace {

// The four buttons share one column and differ only in top: 120, 640, 1160 and 1680, a step of 520
// for a height of 400.
QPushButton* button(const QString& text, QWidget* parent, double top) {
  auto* b = new QPushButton(text, parent);
  ui::placeInTwips(b, 3420, top, 1200, 400);
  return b;
}

}  // namespace

PreArea_Print::PreArea_Print(ZonePrintRequest request, db::Connection& registry, documents::PrintDesk& desk,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mRequest(std::move(request)),
      mRegistry(registry),
      mDesk(desk),
      mPrinting(std::make_unique<documents::LayoutSession>(desk, registry)) {
  setWindowTitle(QStringLiteral("打印选择"));
  setFixedSize(ui::twipsToPixels(4860), ui::twipsToPixels(2670));
  build();
  // Must follow build(), which creates the options. An empty callback converts to false and
  // disables the map sheet.
  mOption1[3]->setEnabled(bool(mRequest.areaSheet));
  mPrinting->open(this);      // a failure is reported; the dialog opens all the same
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

PreArea_Print::~PreArea_Print() = default;

void PreArea_Print::build() {
  auto* frame = new QGroupBox(QStringLiteral("划定矿区打印"), this);
  ui::placeInTwips(frame, 120, 60, 3120, 2160);
  const char16_t* captions[] = {u"划定矿区范围责任表", u"划定矿区范围批复", u"矿区范围坐标", u"打印矿区范围图"};
  for (int i = 0; i < 4; ++i) {
    auto* option = new QRadioButton(QString::fromUtf16(captions[i]), frame);
    option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    // The options stand 440 apart, at 330, 770, 1210 and 1650. The last ends at 2010, inside the
    // frame's height of 2160. Having the same parent makes the radio buttons exclude one another.
    ui::placeInTwips(option, 240, 330 + i * 440, 2700, 360);
    connect(option, &QRadioButton::clicked, this, [this, i] { optionClicked(i); });
    mOption1[size_t(i)] = option;
  }
  mCommand2 = button(QStringLiteral("编 辑"), this, 120);
  mCommand2->hide();
  mCommand1[2] = button(QStringLiteral("打印设置"), this, 640);
  mCommand1[0] = button(QStringLiteral("打 印"), this, 1160);
  mCommand1[1] = button(QStringLiteral("退 出"), this, 1680);
  for (int i = 0; i < 3; ++i)
    connect(mCommand1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  connect(mCommand2, &QPushButton::clicked, this, &PreArea_Print::Command2_Click);
}

// 编 辑 belongs to the letter alone, which is option 1; choosing another document hides it again.
void PreArea_Print::optionClicked(int index) {
  mCommand2->setVisible(index == 1);
}

void PreArea_Print::Make_PF() {
  // The qualified name is needed because the member of the same name hides the free function. A
  // stored letter leaves the 编 辑 button as it is.
  mLetter = registration::Make_PF(mRegistry, mRequest.sqxh, mRequest.docNo2, mRequest.issueDate, mRequest.letter);
  if (mLetter.failed)
    ui::information(this, QStringLiteral("打开[发文记录]时出错！该表数据结构已经变更。"), QStringLiteral("警告"));
  else if (!mLetter.stored)
    mCommand2->show();
}

void PreArea_Print::Command1_Click(int index) {
  if (index == 0) printChosen();
  if (index == 1) accept();
  if (index == 2) report::SetPrinter::choose(mDesk.printer(), mDesk.paperManual(), this);
}

// Reads the row again at each call, so a case deleted while the dialog is open is noticed before
// the next print.
bool PreArea_Print::caseStored() {
  const documents::CaseRow row =
      documents::ReadCaseRow(mRegistry, PreAreaRecord::table(), db::CaseSerial(mRequest.sqxh));
  if (row.result.ok()) return true;
  ui::warning(this, row.result.refusal, QStringLiteral("提示"));
  return false;
}

void PreArea_Print::printChosen() {
  const bool chosen =
      std::any_of(mOption1.begin(), mOption1.end(), [](const QRadioButton* o) { return o->isChecked(); });
  // Every document is of a stored case: the letter and the map sheet of a case that is not there would
  // print with every value empty.
  if (!chosen || !caseStored()) return;
  const documents::DocumentCase documentCase{PreAreaRecord::table(), db::CaseSerial(mRequest.sqxh), {}, {}};
  // If the session could not be opened, nothing is printed and nothing is said here, because the
  // constructor has already reported the failure.
  const auto run = [this](auto&& print) {
    if (mPrinting->isOpen()) mPrinting->run(this, print);  // the routine reports its own failures
  };
  if (mOption1[1]->isChecked()) {
    // The letter is made again for each print, so one stored in 发文记录 since the dialog opened is
    // the one that gets printed.
    Make_PF();
    const documents::DocumentTexts texts = mLetter.draft.texts;
    run([&](documents::DocumentContext& c) { return documents::PrintZoneReply(c, texts, mMode); });
  } else if (mOption1[0]->isChecked()) {
    run([&](documents::DocumentContext& c) { return documents::PrintZoneApproval(c, documentCase, mMode); });
  } else if (mOption1[2]->isChecked()) {
    run([&](documents::DocumentContext& c) {
      return documents::PrintCoordList(c, documentCase, QStringLiteral("划定矿区范围坐标表"), mMode);
    });
  } else if (mOption1[3]->isChecked() && mRequest.areaSheet) {
    mRequest.areaSheet(this);
  }
}

void PreArea_Print::Command2_Click() {
  if (!caseStored()) return;
  // Replaces the draft of an earlier print or edit, so the editor starts from the register's
  // present state.
  Make_PF();
  documents::gwEdit::edit(mLetter.draft, mRegistry, this);
}

void showPreAreaPrint(const ZonePrintRequest& request, db::Connection& registry, documents::PrintDesk& desk,
                      bool approvalSheet, QWidget* parent) {
  PreArea_Print dialog(request, registry, desk, parent);
  // setChecked() does not emit clicked, so optionClicked() does not run; 编 辑 stays hidden from
  // build(), which is right for option 0.
  if (approvalSheet) dialog.Option1(0)->setChecked(true);
  dialog.exec();
}

}  // namespace registration
