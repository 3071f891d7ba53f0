/*
 * Runs the print dialog of one case, whose tabs cover the approval table and coordinate list, the
 * licence and its copy, and the notices. Printing through the layout session goes through
 * runPrint, while the area sheet is handed to a callback of the request. For notices, Make_Notice
 * first fills mDraft from the register or, when nothing is stored, from default texts, and the
 * result is then printed or opened in the editor. The constructor must build the pages before it
 * selects a tab or option, and it opens the session before it counts printers.
 */
#include "veltrane/documents/Document_print.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/documents/DocumentHead.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/LayoutSession.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/documents/gwEdit.h"
#include "veltrane/printing/SetPrinter.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace documents {

namespace {

// The order must match the notice options: mOption1[2] to mOption1[5] map to entries 0 to 3, and
// chosenNotice returns that entry's index.
const std::array<NoticeKind, 4> kNoticeKinds{NoticeKind::Issue, NoticeKind::Grant, NoticeKind::Refuse, NoticeKind::Fee};

QRadioButton* option(QWidget* frame, const QString& text, double top) {
  auto* button = new QRadioButton(text, frame);
  ui::placeInTwips(button, 240, top, 3000, 300);
  return button;
}

QGroupBox* frame(QWidget* page, const QString& title, double height) {
  auto* box = new QGroupBox(title, page);
  ui::placeInTwips(box, 120, 120, 3500, height);
  return box;
}

QPushButton* button(QWidget* parent, const QString& text, double left, double top) {
  auto* b = new QPushButton(text, parent);
  ui::placeInTwips(b, left, top, 1300, 400);
  return b;
}

}  // namespace

Document_print::Document_print(PrintCaseRequest& request, db::Connection& registry, PrintDesk& desk,
                               forms::PrintPage page, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mRequest(request),
      mRegistry(registry),
      mDesk(desk),
      mPrinting(std::make_unique<LayoutSession>(desk, registry)) {
  setWindowTitle(QStringLiteral("打印"));
  setFixedSize(ui::twipsToPixels(5490), ui::twipsToPixels(3885));
  QFont dialogFont(QStringLiteral("宋体"));
  dialogFont.setPointSizeF(10.5);
  setFont(dialogFont);
  ui::HelpWindow::setContext(this, kHelpContext);
  buildPages();
  // The area sheet is produced by the request's callback, so its option is offered only when one
  // is set.
  mOption2[1]->setEnabled(bool(request.areaSheet));
  // The case keys are set once here; Make_Notice later changes the type, texts, drafter and signer
  // but not these.
  mDraft.table = request.table;
  mDraft.sqxh = request.sqxh;
  mDraft.licence = request.licence;

  mTabs->setCurrentIndex(page == forms::PrintPage::Licence ? 1 : 0);
  if (page == forms::PrintPage::ApprovalTable) mOption2[0]->setChecked(true);
  if (page == forms::PrintPage::Licence) {
    mOption1[0]->setChecked(true);
    // setChecked does not emit clicked, so the button visibility is updated by hand.
    optionClicked(0);
  }

  // A failed open leaves the rest of the set-up undone; runPrint then does nothing because the
  // session is not open.
  if (!mPrinting->open(this)) return;
  mPrinterCount = mDesk.printerCount();
  // A cancellation case gets neither a licence nor a notice from this dialog, so all six options
  // are disabled.
  if (request.table == kCancellationTable)
    for (QRadioButton* b : mOption1) b->setEnabled(false);
  mCommand6->hide();
  if (mPrinterCount == 0) {
    ui::MessageService::instance().show(
        this, {QStringLiteral("打印机驱动程序未安装! 不能打印预览。\n请安装打印机驱动程序后再试。"),
               QStringLiteral("提示"), ui::MsgIcon::Critical});
    mCommand1->setEnabled(false);
    mCommand2->setEnabled(false);
  }
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

Document_print::~Document_print() = default;

void Document_print::buildPages() {
  mTabs = new QTabWidget(this);
  ui::placeInTwips(mTabs, 60, 60, 5370, 3100);
  auto* page0 = new QWidget;
  auto* page1 = new QWidget;
  auto* page2 = new QWidget;
  mTabs->addTab(page0, QStringLiteral("审批责任表"));
  mTabs->addTab(page1, QStringLiteral("采矿许可证"));
  mTabs->addTab(page2, QStringLiteral("有关通知"));

  QGroupBox* frame1 = frame(page0, QStringLiteral("打印内容选择"), 1500);
  const QStringList texts0{QStringLiteral("打印审批责任表"), QStringLiteral("打印矿区范围图"),
                           QStringLiteral("打印矿区范围坐标表")};
  for (int i = 0; i < 3; ++i) mOption2[size_t(i)] = option(frame1, texts0[i], 400 + i * 360);
  mCommand1 = button(page0, QStringLiteral("打印.."), 3800, 300);

  QGroupBox* frame2 = frame(page1, QStringLiteral("打印内容选择"), 1200);
  QGroupBox* frame3 = frame(page2, QStringLiteral("打印通知"), 1900);
  const QStringList texts1{QStringLiteral("打印采矿许可证正本"), QStringLiteral("打印采矿许可证副本"),
                           QStringLiteral("颁发采矿许可证通知"), QStringLiteral("采矿许可证准办通知"),
                           QStringLiteral("不予办理通知"),       QStringLiteral("缴纳采矿权使用费通知")};
  // Two groups let one licence option and one notice option stay checked at the same time, so
  // Command2_Click looks only at options 0 and 1 and chosenNotice only at 2 to 5.
  auto* licenceGroup = new QButtonGroup(this);
  auto* noticeGroup = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    // Each frame restarts its rows at 400 twips: option 5 sits in the notice frame at 400 + 3 *
    // 360 = 1480.
    QRadioButton* b = i < 2 ? option(frame2, texts1[i], 400 + i * 360) : option(frame3, texts1[i], 400 + (i - 2) * 360);
    (i < 2 ? licenceGroup : noticeGroup)->addButton(b);
    mOption1[size_t(i)] = b;
    connect(b, &QRadioButton::clicked, this, [this, i] { optionClicked(i); });
  }
  mCommand2 = button(page1, QStringLiteral("打印.."), 3800, 300);
  mCommand6 = button(page1, QStringLiteral("编辑副本备注"), 3800, 800);
  mCommand5 = button(page2, QStringLiteral("打印.."), 3800, 300);
  mCommand4 = button(page2, QStringLiteral("编辑"), 3800, 800);
  mCommand4->hide();

  mCommand3[1] = button(this, QStringLiteral("打印设置"), 2700, 3300);
  mCommand3[0] = button(this, QStringLiteral("返回"), 4080, 3300);
  connect(mCommand1, &QPushButton::clicked, this, &Document_print::Command1_Click);
  connect(mCommand2, &QPushButton::clicked, this, &Document_print::Command2_Click);
  connect(mCommand4, &QPushButton::clicked, this, &Document_print::Command4_Click);
  connect(mCommand5, &QPushButton::clicked, this, &Document_print::Command5_Click);
  connect(mCommand6, &QPushButton::clicked, this, &Document_print::Command6_Click);
  for (int i = 0; i < 2; ++i)
    connect(mCommand3[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
}

// The notice editor's button follows the option just clicked, while the remark button follows the
// checked state, so it stays visible when a notice is picked after the licence copy.
void Document_print::optionClicked(int index) {
  mCommand4->setVisible(index >= 2);
  mCommand6->setVisible(mOption1[1]->isChecked());
}

int Document_print::chosenNotice() const {
  // Option 3, for example, gives 1, the grant notice; -1 means no notice is chosen.
  for (int i = 2; i < 6; ++i)
    if (mOption1[size_t(i)]->isChecked()) return i - 2;
  return -1;
}

template <typename Print>
void Document_print::runPrint(Print&& print) {
  if (!mPrinting->isOpen()) return;
  // While hidden, neither button can be clicked to return or change the printer during the run.
  for (QPushButton* b : mCommand3) b->hide();
  mPrinting->run(this, print);  // the routine reports its own failures
  for (QPushButton* b : mCommand3) b->show();
}

void Document_print::Command1_Click() {
  const DocumentCase documentCase{mRequest.table, db::CaseSerial(mRequest.sqxh), {}, mRequest.print};
  const bool transfer = mRequest.table == kTransferTable;
  if (mOption2[0]->isChecked()) {
    runPrint([&](DocumentContext& c) {
      transfer ? PrintTransferApproval(c, documentCase) : PrintRegApproval(c, documentCase);
    });
  } else if (mOption2[1]->isChecked()) {
    if (mRequest.areaSheet) mRequest.areaSheet(this, mRequest);
  } else if (mOption2[2]->isChecked()) {
    const QString title =
        transfer ? QStringLiteral("采矿转让登记矿区范围坐标表") : QStringLiteral("采矿申请登记矿区范围坐标表");
    runPrint([&](DocumentContext& c) { PrintCoordList(c, documentCase, title); });
  }
}

void Document_print::Command2_Click() {
  const DocumentCase documentCase{mRequest.table, db::CaseSerial(mRequest.sqxh), {}, mRequest.print};
  if (mOption1[0]->isChecked()) runPrint([&](DocumentContext& c) { PrintLicence(c, documentCase); });
  if (mOption1[1]->isChecked()) runPrint([&](DocumentContext& c) { PrintLicenceCopy(c, documentCase); });
}

// Edits the remark through a draft of its own, so mDraft keeps the notice. A failed read ends
// here, because an editor opened on empty text would hide the stored remark.
void Document_print::Command6_Click() {
  DocumentDraft remark;
  remark.type = kRemarkCaption;
  remark.table = mRequest.table;
  remark.sqxh = mRequest.sqxh;
  remark.licence = mRequest.licence;
  const auto stored = readRemark(mRegistry, mRequest.table, mRequest.sqxh);
  if (!stored) {
    ui::critical(this, db::errorText(stored.error()));
    return;
  }
  remark.texts.body = *stored;
  gwEdit::edit(remark, mRegistry, this);
}

// Fills mDraft for the chosen notice. A stored document of that type and licence takes precedence,
// with its drafter and signer, so an edited notice is printed as saved; default texts are used
// only when none is found.
void Document_print::Make_Notice() {
  const int notice = chosenNotice();
  mDraft.type = notice < 0 ? QString() : noticeType(kNoticeKinds[size_t(notice)]);
  mDraft.texts.head = Get_DocHead(mDraft.type);
  const auto read = findByLicence(mRegistry, mDraft.type, mRequest.licence);
  if (!read.ok()) {
    reportRegisterFailure(this);
    return;
  }
  const std::optional<StoredDocument>& stored = *read;
  if (stored) {
    // The assignment below replaces all texts, including the heading, so the one from Get_DocHead
    // is kept aside and put back.
    const QString head = mDraft.texts.head;
    mDraft.texts = stored->texts;
    mDraft.texts.head = head;
    mDraft.drafter = stored->drafter;
    mDraft.signer = stored->signer;
    return;
  }
  if (notice < 0) return;
  const NoticeKind kind = kNoticeKinds[size_t(notice)];
  // The use-fee notice's blanks stay in the print texts; the licence stays the case's own, so that
  // lookups and saves never use the placeholder.
  if (kind == NoticeKind::Fee) fillFeeBlanks(mRequest.print);
  const NoticeCase noticeCase{mRequest.licence, mRequest.print,   mRequest.docNo1,
                              mRequest.docNo3,  mRequest.account, QDate::currentDate()};
  const QString head = mDraft.texts.head;
  mDraft.texts = defaultNotice(kind, noticeCase);
  mDraft.texts.head = head;
  // These may still hold the names from a stored notice loaded earlier.
  mDraft.drafter.clear();
  mDraft.signer.clear();
}

void Document_print::Command5_Click() {
  Make_Notice();
  const int notice = chosenNotice();
  if (notice < 0) return;
  const DocumentTexts texts = mDraft.texts;
  runPrint([&](DocumentContext& c) {
    switch (kNoticeKinds[size_t(notice)]) {
      case NoticeKind::Issue:
        PrintIssueNotice(c, texts);
        break;
      case NoticeKind::Grant:
        PrintGrantNotice(c, texts);
        break;
      case NoticeKind::Refuse:
        PrintRefuseNotice(c, texts);
        break;
      case NoticeKind::Fee:
        PrintFeeNotice(c, texts);
        break;
    }
  });
}

void Document_print::Command4_Click() {
  // Both outcomes of a successful lookup overwrite the texts on the next click, so changes last
  // only if they are stored in the register.
  Make_Notice();
  gwEdit::edit(mDraft, mRegistry, this);
}

void Document_print::Command3_Click(int index) {
  if (index == 0) {
    accept();
    return;
  }
  // With no printer there is nothing to choose from, so the click does nothing.
  if (mPrinterCount > 0) report::SetPrinter::choose(mDesk.printer(), mDesk.paperManual(), this);
}

}  // namespace documents
