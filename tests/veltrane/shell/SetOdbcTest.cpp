// The connection settings: the path rules of 确定, new database files and map libraries made on
// request, the server library beside the file library, what is stored when, and the registration of
// a new ODBC data source.
#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/db/OdbcCatalog.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/text/TextFile.h"
#include "forms/shell/ConnectionPaths.h"
#include "forms/shell/SetODBC.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/shell/LogON.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SetOdbc : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    state->gIsODBC = false;
    state->gDSN = registerPath();
    state->gMapLibFile = mapPath();
  }
};

// The driver manager's files pointed at a folder of the test for its lifetime.
class OdbcFiles {
 public:
  explicit OdbcFiles(const QString& folder) : mFolder(folder) {
    mSys = qgetenv("ODBCSYSINI");
    mIni = qgetenv("ODBCINI");
    TextFile::writeLines(folder + "/odbcinst.ini",
                         {"[Test Driver]", "Description=test", "Driver=/nonexistent/libtest.so"});
    TextFile::writeLines(folder + "/odbc.ini", {});
    qputenv("ODBCSYSINI", folder.toUtf8());
    qputenv("ODBCINI", (folder + "/odbc.ini").toUtf8());
  }
  ~OdbcFiles() {
    restore("ODBCSYSINI", mSys);
    restore("ODBCINI", mIni);
  }
  QStringList userFile() const { return TextFile::readLines(mFolder + "/odbc.ini").lines; }

 private:
  static void restore(const char* name, const QByteArray& value) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  QString mFolder;
  QByteArray mSys, mIni;
};

TEST_F(SetOdbc, PathRules) {
  const QString dir = folder.path();
  struct Case {
    QString text;
    QString extension;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {dir + "/new", "mdb", dir + "/new.mdb"},
      {dir + "/new.txt", "mdb", dir + "/new.mdb"},
      {dir + "/a.b.c", "gpkg", dir + "/a.b.gpkg"},
      {"new.mdb", "mdb", std::nullopt},                 // no folder part
      {dir + "/missing/new.mdb", "mdb", std::nullopt},  // a folder that does not exist
      {dir + "/", "mdb", std::nullopt},                 // no file name
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::normaliseSettingsPath(c.text, c.extension), c.expected) << c.text.toStdString();
}

TEST_F(SetOdbc, OpensOnTheCurrentSettings) {
  forms::SetODBC dialog(*state);
  EXPECT_EQ(dialog.windowTitle(), "设置数据库连接");
  EXPECT_TRUE(dialog.option(1)->isChecked());
  EXPECT_TRUE(dialog.odbcFrame()->isHidden());
  EXPECT_FALSE(dialog.fileFrame()->isHidden());
  EXPECT_EQ(dialog.databaseFile()->text(), registerPath());
  EXPECT_EQ(dialog.mapLibrary()->text(), mapPath());
  dialog.show();
  const QSize fileSize = dialog.size();
  dialog.option(0)->click();
  EXPECT_FALSE(dialog.odbcFrame()->isHidden());
  EXPECT_TRUE(dialog.fileFrame()->isHidden());
  QApplication::processEvents();
  EXPECT_EQ(dialog.size(), fileSize);  // the two frames share one place
  dialog.option(1)->click();
  QApplication::processEvents();
  EXPECT_EQ(dialog.size(), fileSize);
}

TEST_F(SetOdbc, ConfirmStoresOnlyWhatPassedItsChecks) {
  const QString newDb = folder.filePath("新库");
  {
    forms::SetODBC dialog(*state);
    dialog.databaseFile()->setText(newDb);
    messages.answers = {ui::MsgAnswer::No};
    dialog.confirm();
    EXPECT_EQ(messages.texts(), QStringList{"数据库文件不存在！是否创立新的采矿数据库?"});
    EXPECT_EQ(state->gDSN, registerPath());
    EXPECT_FALSE(QFileInfo::exists(newDb + ".mdb"));
    EXPECT_EQ(dialog.databaseFile()->text(), newDb + ".mdb");
  }
  {
    forms::SetODBC dialog(*state);
    dialog.databaseFile()->setText(newDb);
    dialog.mapLibrary()->clear();
    messages.answers = {ui::MsgAnswer::Yes};
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(state->gDSN, newDb + ".mdb");
    EXPECT_TRUE(QFileInfo(newDb + ".mdb").isFile());
    EXPECT_EQ(state->gMapLibFile, mapPath());  // an empty map box keeps the map library
  }
  {
    forms::SetODBC dialog(*state);
    dialog.databaseFile()->setText("nofolder.mdb");
    dialog.confirm();
    EXPECT_EQ(messages.texts().last(), "非法文件名格式或文件路径不存在！\n\r请指定数据库文件的全路径名！");
    EXPECT_EQ(state->gDSN, newDb + ".mdb");
  }
  {
    // The data source is stored before the map library is checked; a missing map library is made
    // only when the user says so.
    forms::SetODBC dialog(*state);
    dialog.option(0)->click();
    dialog.dsnList()->setEditText("");
    dialog.mapLibrary()->setText(folder.filePath("图库"));
    messages.answers = {ui::MsgAnswer::No};
    dialog.confirm();
    EXPECT_EQ(messages.texts().last(), "图形文件不存在！是否创立新的图形文件?");
    EXPECT_EQ(messages.shown.last().icon, ui::MsgIcon::Information);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(state->gIsODBC);
    EXPECT_EQ(state->gDSN, "");
    EXPECT_EQ(state->gMapLibFile, mapPath());
    EXPECT_EQ(dialog.mapLibrary()->text(), folder.filePath("图库.gpkg"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("图库.gpkg")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("图库.MDB")));
    messages.answers = {ui::MsgAnswer::Yes};
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(state->gMapLibFile, folder.filePath("图库.gpkg"));
    mapengine::MapLibrary made;
    EXPECT_EQ(made.open(state->gMapLibFile), mapengine::MapError::None);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("图库.MDB")));
  }
}

TEST_F(SetOdbc, TheServerLibraryIsOfferedWithADataSourceAndKeptAsOdbcSchema) {
  {
    // A database file: only the file library.
    forms::SetODBC dialog(*state);
    EXPECT_TRUE(dialog.mapOption(0)->isChecked());
    EXPECT_FALSE(dialog.mapOption(1)->isEnabled());
    EXPECT_FALSE(dialog.mapSchema()->isEnabled());
    EXPECT_EQ(dialog.mapSchema()->text(), "maplib");
    EXPECT_TRUE(dialog.mapLibrary()->isEnabled());
  }
  // 【设置】 of the login: a data source and 服务器图库 with the proposed schema; rud.ini keeps it.
  veltrane::LogON login(*state);
  login.openSettings = [this] {
    forms::SetODBC dialog(*state);
    dialog.option(0)->click();
    dialog.dsnList()->setEditText("kyq");
    EXPECT_TRUE(dialog.mapOption(1)->isEnabled());
    dialog.mapOption(1)->click();
    EXPECT_FALSE(dialog.mapLibrary()->isEnabled());
    EXPECT_TRUE(dialog.mapSchema()->isEnabled());
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  };
  login.button(2)->click();
  EXPECT_EQ(state->gMapLibFile, "odbc:maplib");
  EXPECT_EQ(fileLines("rud.ini"), (QStringList{"[采矿权]", "ISODBC=YES", "DSN=kyq", "GDSN=odbc:maplib"}));
  EXPECT_EQ(config::readRudIni(iniPath()).mapLibFile, "odbc:maplib");
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("maplib")));

  // Opened again on what was kept: the server library with its schema, the file box empty; another
  // schema is kept as given, a name that is none is refused and changes nothing.
  struct Case {
    QString schema;
    QString kept;
  };
  const Case cases[] = {{" Map_2 ", "odbc:Map_2"}, {"", "odbc:Map_2"},     {"图库", "odbc:Map_2"},
                        {"a;b", "odbc:Map_2"},     {"x\"y", "odbc:Map_2"}, {"2map", "odbc:Map_2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schema.toStdString());
    messages.shown.clear();
    forms::SetODBC dialog(*state);
    EXPECT_TRUE(dialog.mapOption(1)->isChecked());
    EXPECT_TRUE(dialog.mapLibrary()->text().isEmpty());
    dialog.mapSchema()->setText(c.schema);
    dialog.confirm();
    EXPECT_EQ(state->gMapLibFile, c.kept);
    if (c.kept == "odbc:" + c.schema.trimmed()) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.mapSchema()->text(), "Map_2");
    } else {
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(messages.texts(),
                QStringList{"非法的服务器图库名称！\n\r请输入由字母、数字和下划线组成、不以数字开头的名称！"});
    }
  }

  // Back to a database file: the file library, chosen in its box; none chosen there leaves none (the
  // login then asks for 【设置】), as a server library cannot serve a database file.
  for (const QString& file : {QString(), mapPath()}) {
    SCOPED_TRACE(file.toStdString());
    state->gIsODBC = true;
    state->gMapLibFile = "odbc:maplib";
    forms::SetODBC dialog(*state);
    dialog.option(1)->click();
    EXPECT_TRUE(dialog.mapOption(0)->isChecked());
    EXPECT_FALSE(dialog.mapOption(1)->isEnabled());
    EXPECT_TRUE(dialog.mapLibrary()->isEnabled());
    dialog.databaseFile()->setText(registerPath());
    dialog.mapLibrary()->setText(file);
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(state->gIsODBC);
    EXPECT_EQ(state->gMapLibFile, file);
  }

  // The verification tool only shows the library.
  state->gIsODBC = true;
  state->gMapLibFile = "odbc:maplib";
  forms::SetODBC shown(*state, forms::SetODBCOptions::veridane());
  EXPECT_TRUE(shown.mapOption(1)->isChecked());
  EXPECT_FALSE(shown.mapOption(0)->isEnabled());
  EXPECT_FALSE(shown.mapOption(1)->isEnabled());
  EXPECT_FALSE(shown.mapSchema()->isEnabled());
}

TEST_F(SetOdbc, ChoosingFiles) {
  forms::SetODBC dialog(*state);
  QString chosen;
  dialog.openFileDialog = [&](const QString&, const QString&) { return chosen; };
  chosen = folder.filePath("另一个");
  messages.answers = {ui::MsgAnswer::No};
  dialog.chooseDatabaseFile();
  EXPECT_TRUE(dialog.databaseFile()->text().isEmpty());
  messages.answers = {ui::MsgAnswer::Yes};
  dialog.chooseDatabaseFile();
  EXPECT_EQ(dialog.databaseFile()->text(), folder.filePath("另一个.mdb"));
  EXPECT_TRUE(QFileInfo(folder.filePath("另一个.mdb")).isFile());

  chosen = folder.filePath("无此图库.gpkg");
  const int shown = messages.texts().size();
  messages.answers = {ui::MsgAnswer::No};
  dialog.chooseMapLibrary();
  EXPECT_EQ(messages.texts().mid(shown), QStringList{"图形文件不存在！是否创立新的图形文件?"});
  EXPECT_TRUE(dialog.mapLibrary()->text().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(chosen));
  // Made on request, with the extension a library has.
  chosen = folder.filePath("新图库");
  messages.answers = {ui::MsgAnswer::Yes};
  dialog.chooseMapLibrary();
  EXPECT_EQ(dialog.mapLibrary()->text(), folder.filePath("新图库.gpkg"));
  EXPECT_TRUE(QFileInfo(folder.filePath("新图库.gpkg")).isFile());
  // A library that cannot be made there (its attribute database's name is taken) is said so.
  ASSERT_TRUE(TextFile::writeLines(folder.filePath("占用.MDB"), {"x"}).ok());
  chosen = folder.filePath("占用.gpkg");
  messages.answers = {ui::MsgAnswer::Yes};
  dialog.chooseMapLibrary();
  EXPECT_EQ(messages.texts().last(), "图形文件创立失败: 名称已存在");
  EXPECT_TRUE(dialog.mapLibrary()->text().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(chosen));

  chosen = mapPath();
  dialog.chooseMapLibrary();
  EXPECT_EQ(dialog.mapLibrary()->text(), mapPath());
  chosen.clear();  // cancelled
  dialog.chooseMapLibrary();
  EXPECT_EQ(dialog.mapLibrary()->text(), mapPath());
}

// The driver beside a data source is the one it is registered with, not the first of the list.
TEST_F(SetOdbc, ADataSourceShowsItsOwnDriver) {
  OdbcFiles files(folder.path());
  QFile sources(folder.path() + "/odbc.ini");
  ASSERT_TRUE(sources.open(QIODevice::WriteOnly));
  sources.write("[kyq]\nDriver=Test Driver\nDatabase=kyq\n");
  sources.close();
  if (db::odbcDriverOf("kyq") != "Test Driver") GTEST_SKIP() << "the driver manager keeps its first lists";
  state->gIsODBC = true;
  state->gDSN = "kyq";
  forms::SetODBC dialog(*state);
  if (dialog.drivers()->findText("A Driver") < 0) dialog.drivers()->insertItem(0, "A Driver");
  dialog.drivers()->setCurrentIndex(0);
  dialog.dsnList()->setEditText("其它");
  dialog.dsnList()->setEditText("kyq");
  EXPECT_EQ(dialog.drivers()->currentText(), "Test Driver");
  // A name not registered leaves the choice for 新建 as it is.
  dialog.drivers()->setCurrentText("A Driver");
  dialog.dsnList()->setEditText("新库");
  EXPECT_EQ(dialog.drivers()->currentText(), "A Driver");
}

TEST_F(SetOdbc, RegistersANewDataSource) {
  OdbcFiles files(folder.path());
  forms::SetODBC dialog(*state);
  // The driver manager reads its driver list once per process: the test driver may come too late.
  if (dialog.drivers()->findText("Test Driver") < 0) dialog.drivers()->addItem("Test Driver");
  dialog.option(0)->click();

  dialog.dsnList()->setEditText("");
  dialog.createDataSource();
  EXPECT_EQ(messages.texts().last(), "请输入数据源名(DSN)!");
  EXPECT_EQ(messages.shown.last().title, "设置数据库连接");

  dialog.dsnList()->setEditText("登记库");
  dialog.drivers()->setCurrentText("Test Driver");
  dialog.askAttributes = [](const QString&, const QString&) { return std::nullopt; };
  dialog.createDataSource();
  EXPECT_EQ(messages.texts().last(), "ODBC数据库连接失败或操作被用户取消! ");

  // A value that would add a line to the driver manager's file is refused: no success message.
  dialog.askAttributes = [](const QString&, const QString&) {
    return std::optional<forms::OdbcAttributes>(forms::OdbcAttributes{{"Database", "x\n[evil]"}});
  };
  dialog.createDataSource();
  EXPECT_TRUE(messages.texts().last().startsWith("ODBC数据库连接失败或操作被用户取消! \n"));
  EXPECT_FALSE(messages.texts().contains("ODBC数据源注册完成!"));
  EXPECT_FALSE(files.userFile().join('\n').contains("evil"));

  dialog.askAttributes = [](const QString&, const QString&) {
    return std::optional<forms::OdbcAttributes>(
        forms::OdbcAttributes{{"Servername", "127.0.0.1"}, {"Database", "mrr"}});
  };
  dialog.createDataSource();
  EXPECT_EQ(messages.texts().last(), "ODBC数据源注册完成!");
  EXPECT_EQ(db::odbcDriverOf("登记库"), "Test Driver");
  EXPECT_EQ(dialog.dsnList()->currentText(), "登记库");
  EXPECT_GE(dialog.dsnList()->findText("登记库"), 0);
  EXPECT_TRUE(files.userFile().contains("Servername=127.0.0.1") || files.userFile().contains("Servername = 127.0.0.1"))
      << files.userFile().join('\n').toStdString();
}

}  // namespace
