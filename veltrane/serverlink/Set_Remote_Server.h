#pragma once
// The server dialog `Set_Remote_Server` ("访问服务器"): a login to the province's server (远程服务器)
// or to a shared database file (局域网客户) of one of three kinds, the directory of provincial
// servers in 参数.MDB, the dial-up dialog, and in the map window's extraction mode (其它设置) the
// remote layer of each kind. A successful login sets the RemoteLink; in the extraction mode it runs
// the extraction on a connection of its own and leaves the link as it was.

#include "veltrane/serverlink/ServerDirectory.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace session {
struct RemoteLink;
}

namespace db {
class Connection;
}

namespace serverlink {

/// The extraction rectangle, decimal degrees.
struct RectParam {
  double Left = 0;    // west longitude
  double Top = 0;     // north latitude
  double Right = 0;   // east longitude
  double Bottom = 0;  // south latitude
};

struct ServerDialogContext {
  session::RemoteLink* link = nullptr;
  QString unitCode;       // six-digit code, a blank, the authority's name
  QString directoryFile;  // 参数.MDB in the program folder
  /// The dial-up dialog. Empty: 拨号... is disabled.
  std::function<void(QWidget* parent)> dial;
  /// The map window's extraction mode: set, the dialog offers 其它设置 and a successful login runs
  /// extract(connection, kind index, chosen table, rectangle) and closes the dialog; false: the
  /// extraction failed (the login's failure message follows and the dialog stays open).
  std::function<bool(db::Connection& connection, int kind, const QString& table, const RectParam& rect)> extract;
  /// 取 消 in the extraction mode: the map window leaves the mode (item unticked, rectangle removed).
  std::function<void()> cancelExtraction;
  /// Only the server login of the mining kind (the remote registration's opening).
  bool serverOnly = false;
};

class Set_Remote_Server : public QDialog {
  Q_OBJECT
 public:
  explicit Set_Remote_Server(const ServerDialogContext& context, QWidget* parent = nullptr);
  ~Set_Remote_Server() override;

  void init_RectParam(double left, double top, double right, double bottom);
  const RectParam& rectParam() const { return mRect; }
  /// Fills the layer list of a kind (0..2) with that kind's tables, the first selected.
  void SetRemoteDataType(int kind);

  QTabWidget* tabs() const { return mTabs; }
  QComboBox* ComSV() const { return mOffices; }
  QLineEdit* Text1(int index) const { return mServerBoxes[index]; }
  QLineEdit* Text2() const { return mPath; }
  QLineEdit* Text4() const { return mFilePassword; }
  QComboBox* Combo1(int index) const { return mLayers[index]; }
  QRadioButton* Option1(int index) const { return mKinds[index]; }
  QPushButton* Command1(int index) const { return mServerButtons[index]; }
  QPushButton* Command3(int index) const { return mFileButtons[index]; }
  QLabel* Label2() const { return mStatus; }
  bool extractionMode() const { return bool(mContext.extract); }

  /// 确 认 and 确定 of the two login tabs; 保 存.
  void serverLogin();
  void fileLogin();
  void saveEntry();

 private:
  void buildServerTab();
  void buildFileTab();
  void buildLayerTab();
  void loadOffices();
  void chooseOffice(int index);
  void chooseKind(int kind);
  int currentKind() const;
  void cancel();
  void browse();
  bool runExtraction(db::Connection& connection);

  ServerDialogContext mContext;
  std::vector<ServerEntry> mEntries;
  RectParam mRect;
  QTabWidget* mTabs = nullptr;
  QComboBox* mOffices = nullptr;
  QLineEdit* mServerBoxes[4] = {};
  QPushButton* mServerButtons[4] = {};
  QLineEdit* mPath = nullptr;
  QLineEdit* mFilePassword = nullptr;
  QPushButton* mFileButtons[2] = {};
  QComboBox* mLayers[3] = {};
  QGroupBox* mKindRow = nullptr;
  QRadioButton* mKinds[3] = {};
  QLabel* mStatus = nullptr;
};

}  // namespace serverlink
