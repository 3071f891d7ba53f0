/*
 * Edits one document draft in a modal window. The constructor fills the boxes from the draft, Save
 * writes their content to the database and leaves the window open, and closing copies the texts
 * back into the draft. The caller therefore gets the edited texts whether or not they were saved.
 * Line ends are a plain \n inside the body box and \r\n in the draft and the database.
 */
#include "veltrane/documents/gwEdit.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/documents/DocumentHead.h"
#include "veltrane/documents/DocumentStore.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace documents {

namespace {

// A maxLength of 0 keeps Qt's own default limit.
QLineEdit* lineBox(QWidget* parent, double left, double top, double width, int maxLength = 0) {
  auto* box = new QLineEdit(parent);
  ui::placeInTwips(box, left, top, width, 300);
  if (maxLength > 0) box->setMaxLength(maxLength);
  return box;
}

}  // namespace

gwEdit::gwEdit(DocumentDraft& draft, db::Connection& connection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mDraft(draft),
      mConnection(connection) {
  setWindowTitle(QStringLiteral("公文编辑"));
  setFixedSize(ui::twipsToPixels(5760), ui::twipsToPixels(4500));
  mTitle = new QLabel(draft.type, this);
  mTitle->setAlignment(Qt::AlignCenter);
  QFont titleFont(QStringLiteral("宋体"));
  titleFont.setPointSizeF(13.5);
  mTitle->setFont(titleFont);
  ui::placeInTwips(mTitle, 120, 90, 5400, 360);
  mNumber = lineBox(this, 3000, 480, 2520);
  mBody = new QPlainTextEdit(this);
  mBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ui::placeInTwips(mBody, 120, 840, 5400, 2250);
  // The copy-to line takes the room its longest wording needs (抄送：（省、区、市）地矿主管部门 of the
  // reminders); the date, a day written in full, the rest.
  mCopyTo = lineBox(this, 120, 3150, 3900);
  mDate = lineBox(this, 4080, 3150, 1440);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  ui::placeInTwips(line, 120, 3520, 5400, 30);
  auto* drafterLabel = new QLabel(QStringLiteral("拟稿"), this);
  ui::placeInTwips(drafterLabel, 120, 3680, 450, 300);
  mDrafter = lineBox(this, 570, 3660, 900, 5);
  auto* signerLabel = new QLabel(QStringLiteral("签发"), this);
  ui::placeInTwips(signerLabel, 1600, 3680, 450, 300);
  mSigner = lineBox(this, 2050, 3660, 900, 5);
  mSave = new QPushButton(QStringLiteral("保存"), this);
  ui::placeInTwips(mSave, 3250, 3620, 1050, 380);
  mReturn = new QPushButton(QStringLiteral("返回"), this);
  ui::placeInTwips(mReturn, 4450, 3620, 1050, 380);
  connect(mSave, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(mReturn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
  ui::HelpWindow::setContext(this, kHelpContext);

  // Every showing starts from the draft.
  mNumber->setText(draft.texts.number);
  mCopyTo->setText(draft.texts.copyTo);
  mDate->setText(draft.texts.date);
  // Works on a copy, since replace changes the string in place. "a\r\nb" is shown as "a\nb" and
  // becomes "a\r\nb" again in Command2_Click and done.
  mBody->setPlainText(QString(draft.texts.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  mDrafter->setText(draft.drafter);
  mSigner->setText(draft.signer);
}

// Blocks until the window closes. The result code is not needed, because done has put the texts
// into the draft by then.
void gwEdit::edit(DocumentDraft& draft, db::Connection& connection, QWidget* parent) {
  gwEdit editor(draft, connection, parent);
  editor.exec();
}

// Returns true only when the database took the text. The refusal is judged on the draft as it was
// opened, not on what the boxes hold now.
bool gwEdit::Command2_Click() {
  if (const QString refusal = saveRefusal(mDraft); !refusal.isEmpty()) {
    ui::information(this, refusal);
    return false;
  }
  const QString body = mBody->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  db::DbResult saved;
  // A remark is stored as body text alone, found by table and serial; the other boxes are not
  // saved for it.
  if (mDraft.type == kRemarkCaption) {
    saved = saveRemark(mConnection, mDraft.table, mDraft.sqxh, body);
  } else {
    // Saving fills a copy, so the draft itself changes only when the window closes.
    DocumentDraft row = mDraft;
    // The values follow the member order of DocumentTexts: heading, number, copy-to line, date,
    // body. The heading is fetched anew because the window has no box for it.
    row.texts = {Get_DocHead(mDraft.type), mNumber->text(), mCopyTo->text(), mDate->text(), body};
    row.drafter = mDrafter->text();
    row.signer = mSigner->text();
    saved = saveDocument(mConnection, row);
  }
  if (!saved) ui::MessageService::instance().show(this, {saveFailureText(saved), QString(), ui::MsgIcon::None});
  return saved.ok;
}

// Return, Escape and the close box all end here, since QDialog routes a rejection through done as
// well; copying the texts at this point covers each way out.
void gwEdit::done(int result) {
  mDraft.texts.number = mNumber->text();
  mDraft.texts.copyTo = mCopyTo->text();
  mDraft.texts.date = mDate->text();
  mDraft.texts.body = mBody->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  QDialog::done(result);
}

}  // namespace documents
