#pragma once
// The remote registration window `RegToServer` ("远程登记至服务器"): a licence number (typed or
// picked), the summary of its record, 连接远程服务器 (the server dialog, server login only), and
// 确认发送, which checks the record and the server and writes it there.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace session {
struct RemoteLink;
}

namespace db {
class Connection;
}

namespace serverlink {

struct RegToServerContext {
  db::Connection* local = nullptr;  // the register
  session::RemoteLink* link = nullptr;
  /// The server dialog, modal, with only the server login of the mining kind.
  std::function<void(QWidget* parent)> openServerDialog;
  /// The licence picker: the chosen number, "" when cancelled.
  std::function<QString(QWidget* parent)> pickLicence;
};

class RegToServer : public QDialog {
  Q_OBJECT
 public:
  static const QString kWarning;

  explicit RegToServer(const RegToServerContext& context, QWidget* parent = nullptr);
  ~RegToServer() override;

  QLineEdit* Text1() const { return mLicence; }
  QLabel* Label2(int index) const { return mSummary[index]; }
  QLabel* Label3() const { return mStatus; }
  QPushButton* Command2() const { return mLink; }
  QPushButton* Command3() const { return mSend; }

  /// Fills the licence box and the summary from the local row; false when there is none.
  bool Show_Summary(const QString& licenceNo);
  /// 确认发送: true when the record was written to the server.
  bool send();
  /// 连接远程服务器.
  void linkServer();

 protected:
  void done(int result) override;

 private:
  void browse();
  void setStatus(const QString& text);
  void showLinkOrWarning();

  RegToServerContext mContext;
  QLineEdit* mLicence = nullptr;
  QLabel* mSummary[6] = {};
  QLabel* mStatus = nullptr;
  QPushButton* mLink = nullptr;
  QPushButton* mSend = nullptr;
  bool mClosed = false;
};

}  // namespace serverlink
