/*
 * Lets the user choose a data source or a database file for the register, and a file or a server
 * schema for the map library, and puts the choice into the shared session. The constructor builds
 * the frames, fills the lists from the driver manager and then shows the session's present
 * settings. The handlers in between change widgets and may create files or data sources; the
 * session is written when 确定 runs takeDataSource and then takeMapLibrary. SetODBCOptions decides
 * whether a missing database may be created and whether the map library can be edited.
 */
#include "forms/shell/SetODBC.h"

#include "common/core/db/OdbcCatalog.h"
#include "common/core/db/OfficeScript.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/DropDown.h"
#include "common/gui/ui/HelpWindow.h"
#include "forms/shell/ConnectionPaths.h"
#include "forms/shell/DsnAttributes.h"
#include "forms/shell/ShellSession.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/MapTypes.h"
#include "mapengine/serverstore/ServerLocation.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The file that copyTemplate copies from the program folder to make a new database.
const QString kTemplate = QStringLiteral("采矿权.SYS");
const QString kRegistrationFailed = QStringLiteral("ODBC数据库连接失败或操作被用户取消! ");
const QString kMapMissing = QStringLiteral("图形文件不存在！");
const QString kBadSchema =
    QStringLiteral("非法的服务器图库名称！\n\r请输入由字母、数字和下划线组成、不以数字开头的名称！");

void say(QWidget* parent, const QString& text, ui::MsgIcon icon, const QString& title = {}) {
  ui::MessageService::instance().show(parent, {text, title, icon, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
}

bool askYes(QWidget* parent, const QString& text) {
  return ui::MessageService::instance().show(parent, {text, QStringLiteral("提示"), ui::MsgIcon::Information,
                                                      ui::MsgButtons::YesNo, ui::MsgAnswer::Yes}) == ui::MsgAnswer::Yes;
}

// A file name of at least five characters ("x.mdb"), in a folder that holds at least one file.
bool hasFileName(const QString& path) {
  const QFileInfo file(path);
  // A folder that does not exist lists no files, so it is refused by the same test.
  return file.fileName().size() >= 5 && !QDir(file.path()).entryList(QDir::Files).isEmpty();
}

// Adds one row of label, edit and 选择 button; the button goes back through the reference parameter
// because the caller has to connect it.
QLineEdit* withButton(QWidget* parent, QGridLayout* grid, int row, const QString& label, QPushButton*& button) {
  auto* edit = new QLineEdit(parent);
  button = new QPushButton(QStringLiteral("选择"), parent);
  grid->addWidget(new QLabel(label, parent), row, 0);
  grid->addWidget(edit, row, 1);
  grid->addWidget(button, row, 2);
  return edit;
}

}  // namespace

namespace forms {

// The frames are created in the initialiser list because both drop-down lists take mOdbcFrame as
// their parent. Members are initialised in the order the class declares them, so mOdbcFrame has to
// stay declared before the lists.
SetODBC::SetODBC(ShellSession& state, const SetODBCOptions& options, QWidget* parent)
    : QDialog(parent),
      mState(state),
      mOptions(options),
      mOdbcFrame(new QGroupBox(QStringLiteral("ODBC数据库连接"), this)),
      mFileFrame(new QGroupBox(QStringLiteral("选择数据库文件"), this)),
      mDsnList(new ui::DropDown(mOdbcFrame)),
      mDrivers(new ui::DropDown(mOdbcFrame)) {
  setWindowTitle(QStringLiteral("设置数据库连接"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ui::HelpWindow::setContext(this, mOptions.helpContext);

  QGroupBox* kind = buildKindChoice();
  buildOdbcFrame();
  buildFileFrame();
  QGroupBox* mapFrame = buildMapFrame();
  QHBoxLayout* buttons = buildButtons();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kind);
  // The two frames stand in one place, so the dialog keeps its size when the kind changes.
  auto* kindPlace = new QWidget(this);
  mKindPlace = new QStackedLayout(kindPlace);
  mKindPlace->addWidget(mOdbcFrame);
  mKindPlace->addWidget(mFileFrame);
  layout->addWidget(kindPlace);
  layout->addWidget(mapFrame);
  layout->addLayout(buttons);
  setMinimumWidth(520);

  installDialogs();
  // Has to run before showSettings: filling the lists afterwards would overwrite the data source
  // name shown there.
  GetDSNsAndDrivers();
  showSettings();
}

QGroupBox* SetODBC::buildKindChoice() {
  auto* kind = new QGroupBox(QStringLiteral("连接方式选择"), this);
  mOption[0] = new QRadioButton(QStringLiteral("使用ODBC数据源连接 "), kind);
  mOption[1] = new QRadioButton(QStringLiteral("直接数据库文件连接"), kind);
  auto* kindLayout = new QHBoxLayout(kind);
  kindLayout->addWidget(mOption[0]);
  kindLayout->addWidget(mOption[1]);
  // clicked fires for the user's click but not for setChecked, so showSettings calls showKind
  // itself.
  connect(mOption[0], &QRadioButton::clicked, this, [this] { showKind(true); });
  connect(mOption[1], &QRadioButton::clicked, this, [this] { showKind(false); });
  return kind;
}

void SetODBC::buildOdbcFrame() {
  // Editable so that a name not yet registered can be typed for 新建; NoInsert keeps Enter from
  // adding the typed text to the list.
  mDsnList->setEditable(true);
  mDsnList->setInsertPolicy(QComboBox::NoInsert);
  // A data source named shows the driver it is registered with; the list offers the others for 新建.
  connect(mDsnList, &QComboBox::currentTextChanged, this, &SetODBC::showDriverOfDataSource);
  auto* create = new QPushButton(QStringLiteral("新建"), mOdbcFrame);
  connect(create, &QPushButton::clicked, this, &SetODBC::createDataSource);
  auto* odbcGrid = new QGridLayout(mOdbcFrame);
  odbcGrid->addWidget(new QLabel(QStringLiteral("数据源名(DSN)"), mOdbcFrame), 0, 0);
  odbcGrid->addWidget(mDsnList, 0, 1);
  odbcGrid->addWidget(new QLabel(QStringLiteral("数据驱动程序(Driver)"), mOdbcFrame), 1, 0);
  odbcGrid->addWidget(mDrivers, 1, 1);
  odbcGrid->addWidget(create, 1, 2);
  odbcGrid->setColumnStretch(1, 1);
}

void SetODBC::buildFileFrame() {
  QPushButton* chooseFile = nullptr;
  auto* fileGrid = new QGridLayout(mFileFrame);
  mText2 = withButton(mFileFrame, fileGrid, 0, QStringLiteral("数据库文件"), chooseFile);
  connect(chooseFile, &QPushButton::clicked, this, &SetODBC::chooseDatabaseFile);
  fileGrid->setRowStretch(1, 1);
}

QHBoxLayout* SetODBC::buildButtons() {
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &SetODBC::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  return buttons;
}

void SetODBC::installDialogs() {
  openFileDialog = [this](const QString& title, const QString& filter) {
    QFileDialog dialog(this, title, QString(), filter);
    // AnyFile accepts a name that does not exist yet; chooseDatabaseFile and chooseMapLibrary rely
    // on this to offer a new file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
  };
  // nullopt means cancelled, which createDataSource tells apart from a confirmed form with no
  // attributes.
  askAttributes = [this](const QString& name, const QString& driver) -> std::optional<OdbcAttributes> {
    DsnAttributes form(name, driver, this);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.attributes();
  };
}

void SetODBC::showSettings() {
  mOption[mState.gIsODBC ? 0 : 1]->setChecked(true);
  if (mState.gIsODBC)
    mDsnList->setEditText(mState.gDSN);
  else
    mText2->setText(mState.gDSN);
  // The setting counts as a server library when it holds a schema with a plain name; anything else
  // goes into the file box as it stands.
  const std::optional<QString> schema = mapengine::ServerLocation::schemaOf(mState.gMapLibFile);
  const bool onServer = schema && mapengine::ServerLocation::isPlainSchemaName(*schema);
  mMapOption[onServer ? 1 : 0]->setChecked(true);
  // The schema box gets the office's default name even for a file library, ready for a switch to
  // 服务器图库.
  mSchema->setText(onServer ? *schema : db::kOfficeMapSchema);
  if (!onServer) mText1->setText(mState.gMapLibFile);
  // Comes last because it may change what was just set: with a database file and an editable map
  // library it switches a server library back to 图库文件.
  showKind(mState.gIsODBC);
}

QGroupBox* SetODBC::buildMapFrame() {
  auto* mapFrame = new QGroupBox(QStringLiteral("定义图库文件"), this);
  auto* mapGrid = new QGridLayout(mapFrame);
  // With a data source the library may also be a schema of the register's server database.
  mMapOption[0] = new QRadioButton(QStringLiteral("图库文件"), mapFrame);
  mMapOption[1] = new QRadioButton(QStringLiteral("服务器图库"), mapFrame);
  mSchema = new QLineEdit(mapFrame);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(mMapOption[0]);
  kinds->addWidget(mMapOption[1]);
  kinds->addWidget(mSchema, 1);
  mapGrid->addLayout(kinds, 0, 0, 1, 3);
  mText1 = withButton(mapFrame, mapGrid, 1, QStringLiteral("图库文件选 择"), mChooseMap);
  connect(mChooseMap, &QPushButton::clicked, this, &SetODBC::chooseMapLibrary);
  // Connected after mText1, mChooseMap and mSchema exist, since showMapKind uses them. A switch
  // toggles both options and so runs it twice, which does no harm as it works everything out from
  // the present state.
  for (QRadioButton* option : mMapOption) connect(option, &QRadioButton::toggled, this, &SetODBC::showMapKind);
  if (!mOptions.mapLibraryEditable) {
    mText1->setReadOnly(true);
    mSchema->setReadOnly(true);
  }
  return mapFrame;
}

void SetODBC::showKind(bool odbc) {
  mKindPlace->setCurrentWidget(odbc ? mOdbcFrame : mFileFrame);
  // A server library lives in the register's data source: with a database file only a file library.
  if (!odbc && mOptions.mapLibraryEditable) mMapOption[0]->setChecked(true);
  for (QRadioButton* option : mMapOption) option->setEnabled(odbc && mOptions.mapLibraryEditable);
  // Called directly because toggled fires only when an option really changes, while the boxes have
  // to match after each switch of kind.
  showMapKind();
}

void SetODBC::showMapKind() {
  const bool server = mMapOption[1]->isChecked();
  mText1->setEnabled(!server && mOptions.mapLibraryEditable);
  mChooseMap->setEnabled(!server && mOptions.mapLibraryEditable);
  mSchema->setEnabled(server && mOptions.mapLibraryEditable);
}

// Emptying the lists loses the choice they show, which is why createDataSource saves the name and
// driver first and sets them again afterwards.
void SetODBC::GetDSNsAndDrivers() {
  mDsnList->clear();
  mDrivers->clear();
  QStringList names;
  for (const db::OdbcDataSource& source : db::odbcDataSources()) names << source.name;
  QStringList drivers = db::odbcDrivers();
  names.sort();
  drivers.sort();
  mDsnList->addItems(names);
  mDrivers->addItems(drivers);
}

void SetODBC::showDriverOfDataSource(const QString& name) {
  const QString driver = db::odbcDriverOf(name.trimmed());
  // This runs on each change of the text, so half-typed and new names arrive here too; a name
  // without a registered driver leaves the present selection alone.
  if (driver.isEmpty()) return;
  // On a list that is not editable setCurrentText can only select an existing entry, so a driver
  // missing from the list is added first.
  if (mDrivers->findText(driver) < 0) mDrivers->addItem(driver);
  mDrivers->setCurrentText(driver);
}

void SetODBC::createDataSource() {
  const QString name = mDsnList->currentText();
  const QString driver = mDrivers->currentText();
  if (name.isEmpty()) return say(this, QStringLiteral("请输入数据源名(DSN)!"), ui::MsgIcon::Information, windowTitle());
  if (driver.isEmpty())
    return say(this, QStringLiteral("请选择数据库驱动(Driver)!"), ui::MsgIcon::Information, windowTitle());
  const std::optional<OdbcAttributes> attributes = askAttributes(name, driver);
  if (!attributes) return say(this, kRegistrationFailed, ui::MsgIcon::Critical);
  // A name made of blanks passes the check above but is refused here, where it is trimmed first;
  // the reason is added to the message.
  const OdbcRegistrationResult registered = registerOdbcDataSource(name, driver, *attributes);
  if (!registered.ok) return say(this, kRegistrationFailed + u'\n' + registered.message, ui::MsgIcon::Critical);
  say(this, QStringLiteral("ODBC数据源注册完成!"), ui::MsgIcon::Information);
  GetDSNsAndDrivers();
  mDsnList->setEditText(name);
  // Set after the name, because setEditText may select a driver through showDriverOfDataSource;
  // the one the user picked wins.
  mDrivers->setCurrentText(driver);
}

// QFile::copy does not overwrite: it returns false when path already exists, as it does when the
// template cannot be read.
bool SetODBC::copyTemplate(const QString& path) {
  return QFile::copy(ProgramFolder::filePath(kTemplate), path);
}

void SetODBC::chooseDatabaseFile() {
  QString path = openFileDialog(QStringLiteral("选择数据库"), QStringLiteral("MS Access Files(*.mdb)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).isFile()) {
    mText2->setText(path);
    return;
  }
  if (refuseMissingFile()) {
    mText2->clear();
    return;
  }
  if (!askYes(this, QStringLiteral("数据库文件不存在！是否创立新的数据库?"))) {
    mText2->clear();
    return;
  }
  // The new file takes the extension 确定 would give it, so that it is not asked for again.
  const std::optional<QString> normalised = normaliseSettingsPath(path, QStringLiteral("mdb"));
  // The normalised name can differ from the chosen one and may already exist; that file is then
  // taken as it is, without a copy of the template.
  if (!normalised || (!QFileInfo(*normalised).isFile() && !copyTemplate(*normalised))) return;
  mText2->setText(*normalised);
}

void SetODBC::chooseMapLibrary() {
  const QString path = openFileDialog(QStringLiteral("选择矿业权图形文件"), QStringLiteral("矿业权图形文件(*.gpkg)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).isFile()) {
    mText1->setText(path);
    return;
  }
  // The new library takes the extension 确定 would give it, so that it is not asked for again.
  const std::optional<QString> normalised = normaliseSettingsPath(path, QStringLiteral("gpkg"));
  // The question comes only when the normalised file is missing too. Otherwise, a No included, the
  // box is cleared below, and takeMapLibrary then keeps a library file set earlier.
  if (normalised && (QFileInfo(*normalised).isFile() || offerNewMapLibrary(*normalised))) {
    mText1->setText(*normalised);
    return;
  }
  mText1->clear();
}

bool SetODBC::offerNewMapLibrary(const QString& path) {
  if (!askYes(this, kMapMissing + QStringLiteral("是否创立新的图形文件?"))) return false;
  // An empty library: the layers, compound maps and attribute tables the programs expect, no figure.
  const mapengine::MapError error = mapengine::MapLibrary::createEmpty(path);
  if (error == mapengine::MapError::None) return true;
  say(this, QStringLiteral("图形文件创立失败: ") + mapengine::describe(error), ui::MsgIcon::Critical);
  return false;
}

// True tells the caller to stop; the message has then been shown, so the callers add none of their
// own.
bool SetODBC::refuseMissingFile() {
  if (mOptions.offerNewDatabase) return false;
  say(this, QStringLiteral("数据库文件不存在！"), ui::MsgIcon::Information, QStringLiteral("错误"));
  return true;
}

bool SetODBC::takeDataSource() {
  const bool odbc = mOption[0]->isChecked();
  // The verification tool takes the kind at once, even when a check below then refuses.
  if (!mOptions.offerNewDatabase) mState.gIsODBC = odbc;
  // A data source name is taken as typed, without a check that it is registered or even filled in;
  // LoginDialog::confirm refuses an empty one.
  QString source = mDsnList->currentText();
  if (!odbc) {
    // An empty optional stands for an unusable path, whether normalising refused it or, without
    // offerNewDatabase, hasFileName did.
    std::optional<QString> path = normaliseSettingsPath(mText2->text(), QStringLiteral("mdb"));
    if (path && !mOptions.offerNewDatabase && !hasFileName(*path)) path.reset();
    if (!path) {
      say(this, QStringLiteral("非法文件名格式或文件路径不存在！\n\r请指定数据库文件的全路径名！"),
          ui::MsgIcon::Information);
      return false;
    }
    mText2->setText(*path);
    if (!QFileInfo(*path).isFile()) {
      if (refuseMissingFile()) return false;
      if (!askYes(this, QStringLiteral("数据库文件不存在！是否创立新的采矿数据库?"))) return false;
      if (!copyTemplate(*path)) {
        say(this, QStringLiteral("文件路径错！"), ui::MsgIcon::None);
        return false;
      }
    }
    source = *path;
  }
  // With offerNewDatabase this is the first write to the session, so a refusal above leaves it
  // unchanged.
  mState.gIsODBC = odbc;
  mState.gDSN = source;
  return true;
}

bool SetODBC::takeMapLibrary() {
  if (mMapOption[1]->isChecked()) {
    // The schema is made by the office's set-up on the server; here only its name is checked.
    const QString schema = mSchema->text().trimmed();
    if (!mapengine::ServerLocation::isPlainSchemaName(schema)) {
      say(this, kBadSchema, ui::MsgIcon::Information);
      return false;
    }
    mSchema->setText(schema);
    mState.gMapLibFile = mapengine::ServerLocation::of(schema);
    return true;
  }
  if (mText1->text().isEmpty()) {
    // An empty box keeps a library file; a server library given up for a file leaves none chosen.
    if (mapengine::ServerLocation::schemaOf(mState.gMapLibFile)) mState.gMapLibFile.clear();
    return true;
  }
  const std::optional<QString> path = normaliseSettingsPath(mText1->text(), QStringLiteral("gpkg"));
  if (!path) {
    say(this, QStringLiteral("非法文件名格式或文件路径不存在！\n\r请指定图形文件的全路径名！"),
        ui::MsgIcon::Information);
    return false;
  }
  mText1->setText(*path);
  // A declined or failed creation returns before the session is written, so the earlier library
  // stays set.
  if (!QFileInfo(*path).isFile() && !offerNewMapLibrary(*path)) return false;
  mState.gMapLibFile = *path;
  return true;
}

void SetODBC::confirm() {
  // When the data source is refused the library is not looked at, and the dialog stays open for
  // another try. Without mapLibraryEditable takeMapLibrary is skipped and gMapLibFile stays as it
  // was.
  if (!takeDataSource()) return;
  if (!mOptions.mapLibraryEditable || takeMapLibrary()) accept();
}

}  // namespace forms
