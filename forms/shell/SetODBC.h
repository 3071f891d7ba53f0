#pragma once
// The connection settings "设置数据库连接": an ODBC data source or a database file, and the map
// library: a file, or with a data source also 服务器图库, a schema of the register's server database
// (GDSN=odbc:<schema>). 确定 changes only the session's connection settings (ODBC or file, the data source,
// the map library); the login dialog that opened it writes them to rud.ini. 新建 registers a new ODBC data
// source. The two programs differ by SetODBCOptions: Veltrane makes a missing database file on request (a copy of
// 采矿权.SYS) and lets the map library be chosen, making a missing one on request (an empty library); Veridane
// refuses a missing file and only shows the map library.

#include "forms/shell/OdbcRegistration.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;

namespace forms {

struct ShellSession;

struct SetODBCOptions {
  int helpContext = 6020;
  bool offerNewDatabase = true;    // a missing database file: offer to make it (else "数据库文件不存在！")
  bool mapLibraryEditable = true;  // false: the map library box and its 选择 are disabled
  /// The verification tool's settings.
  static SetODBCOptions veridane() { return {3003, false, false}; }
};

class SetODBC : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 6020;

  explicit SetODBC(ShellSession& state, QWidget* parent = nullptr) : SetODBC(state, SetODBCOptions{}, parent) {}
  SetODBC(ShellSession& state, const SetODBCOptions& options, QWidget* parent = nullptr);

  /// Fills the data-source and driver lists from the driver manager (failures leave them short).
  void GetDSNsAndDrivers();

  /// 新建, 选择 (database file), 选择 (map library), 确定.
  void createDataSource();
  void chooseDatabaseFile();
  void chooseMapLibrary();
  void confirm();

  /// The open-file dialog: (title, filter) to the chosen path, "" when cancelled. Tests replace it.
  std::function<QString(const QString&, const QString&)> openFileDialog;
  /// The attribute form of a new data source: (name, driver) to the attributes, nullopt when
  /// cancelled. Tests replace it.
  std::function<std::optional<OdbcAttributes>(const QString&, const QString&)> askAttributes;

  QRadioButton* option(int index) const { return mOption[index]; }
  QComboBox* dsnList() const { return mDsnList; }
  QComboBox* drivers() const { return mDrivers; }
  QLineEdit* databaseFile() const { return mText2; }
  QLineEdit* mapLibrary() const { return mText1; }
  /// The kind of map library: 0 图库文件, 1 服务器图库 (offered with a data source only).
  QRadioButton* mapOption(int index) const { return mMapOption[index]; }
  /// The schema of the server library (default maplib).
  QLineEdit* mapSchema() const { return mSchema; }
  QGroupBox* odbcFrame() const { return mOdbcFrame; }
  QGroupBox* fileFrame() const { return mFileFrame; }

 private:
  QGroupBox* buildKindChoice();
  void buildOdbcFrame();
  void buildFileFrame();
  QGroupBox* buildMapFrame();
  QHBoxLayout* buildButtons();
  /// The file dialog and the data source's attribute form that the dialog opens (tests replace them).
  void installDialogs();
  /// The boxes filled from the program's settings.
  void showSettings();
  void showKind(bool odbc);
  /// The driver list on the driver of the named data source (unchanged for a name not registered).
  void showDriverOfDataSource(const QString& name);
  /// Enables the boxes of the chosen kind of map library.
  void showMapKind();
  /// The map library of the boxes into the settings: true when taken (an empty file box keeps it).
  bool takeMapLibrary();
  bool takeDataSource();
  bool copyTemplate(const QString& path);
  bool refuseMissingFile();
  /// A map library file that does not exist: asks whether to make an empty one there; true when made.
  bool offerNewMapLibrary(const QString& path);
  ShellSession& mState;
  SetODBCOptions mOptions;
  QRadioButton* mOption[2] = {};
  QGroupBox* mOdbcFrame;
  QGroupBox* mFileFrame;
  QStackedLayout* mKindPlace = nullptr;
  QComboBox* mDsnList;
  QComboBox* mDrivers;
  QLineEdit* mText2;
  QLineEdit* mText1 = nullptr;
  QPushButton* mChooseMap = nullptr;
  QRadioButton* mMapOption[2] = {};
  QLineEdit* mSchema = nullptr;
};

}  // namespace forms
