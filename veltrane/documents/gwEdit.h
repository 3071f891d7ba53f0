#pragma once
// The document editor "公文编辑": number, body, copy-to line, date, writer and signer of a draft.
// 保存 stores the document in 发文记录 (or, under the title 编辑采矿许可证副本备注, the body as the
// case row's 备注) and leaves the editor open; every close hands the number, copy-to line, date and
// body back into the draft (never writer and signer), and the caller prints from it.

#include "veltrane/documents/DocumentDraft.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace documents {

class gwEdit : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5410;

  /// The editor over the draft; the draft's type is its title. The draft must outlive the editor.
  gwEdit(DocumentDraft& draft, db::Connection& connection, QWidget* parent = nullptr);

  /// Shows the editor modally over the draft and hands the four texts back when it closes.
  static void edit(DocumentDraft& draft, db::Connection& connection, QWidget* parent);

  QLabel* Label1() const { return mTitle; }
  QLineEdit* Text1() const { return mNumber; }
  QPlainTextEdit* Text2() const { return mBody; }
  QLineEdit* Text3() const { return mDate; }
  QLineEdit* Text4() const { return mCopyTo; }
  QLineEdit* Text5() const { return mDrafter; }
  QLineEdit* Text6() const { return mSigner; }
  QPushButton* Command2() const { return mSave; }    // 保存
  QPushButton* Command1() const { return mReturn; }  // 返回

  /// 保存: true when stored (a failure was reported and the editor stays as it was).
  bool Command2_Click();

  void done(int result) override;

 private:
  DocumentDraft& mDraft;
  db::Connection& mConnection;
  QLabel* mTitle;
  QLineEdit* mNumber;
  QPlainTextEdit* mBody;
  QLineEdit* mCopyTo;
  QLineEdit* mDate;
  QLineEdit* mDrafter;
  QLineEdit* mSigner;
  QPushButton* mSave;
  QPushButton* mReturn;
};

}  // namespace documents
