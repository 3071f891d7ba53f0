// Start-up pieces: the reading rules of rud.ini, the splash gradient, the Access-flag decision and
// the wait that lets events run.
#include "support/TempProgramFolder.h"

#include "common/core/helpers/RudIni.h"
#include "common/core/text/TextFile.h"
#include "forms/shell/PaintGradient.h"
#include "veltrane/shell/Norvel.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTimer>

using namespace veltrane;

namespace {

// Expected paths starting "@/" lie in the folder of rud.ini: a file named relative to it is read as
// a full path there.
TEST(RudIni, ReadingRules) {
  // isOdbc, dsn and map are what readRudIni must return for lines; name labels the case in a
  // failure.
  struct Case {
    const char* name;
    QStringList lines;
    bool isOdbc;
    const char* dsn;
    const char* map;
  };
  // Without an ISODBC line the result is ODBC, and a value other than YES in any case turns it
  // off. DSN is resolved against the folder only when ODBC is off: "s" stays "s" with isodbc=yes
  // but becomes "@/s" with ISODBC=1. GDSN is resolved in both modes unless it starts with odbc:.
  // The section must be the first line that is no comment, else nothing is read; "DSN =s" leaves
  // dsn empty because the blank belongs to the key.
  const Case cases[] = {
      {"plain", {"[采矿权]", "ISODBC=NO", "DSN=/d/a.mdb", "GDSN=/d/m.gpkg"}, false, "/d/a.mdb", "/d/m.gpkg"},
      {"server library", {"[采矿权]", "ISODBC=YES", "DSN=kyq", "GDSN=odbc:maplib"}, true, "kyq", "odbc:maplib"},
      {"files of the program folder",
       {"[采矿权]", "ISODBC=NO", "DSN=采矿权登记.mdb", "GDSN=图库/矿业权图.gpkg"},
       false,
       "@/采矿权登记.mdb",
       "@/图库/矿业权图.gpkg"},
      {"comments and blanks around lines",
       {"'note", "  [采矿权]  ", "'DSN=x", "  DSN=a b ", "GDSN=m"},
       true,
       "a b",
       "@/m"},
      {"lower-case key and value", {"[采矿权]", "isodbc=yes", "dsn=s", "gdsn=m"}, true, "s", "@/m"},
      {"ISODBC other than YES", {"[采矿权]", "ISODBC=1", "DSN=s", "GDSN=m"}, false, "@/s", "@/m"},
      {"blank before = makes another key", {"[采矿权]", "DSN =s", "GDSN=m"}, true, "", "@/m"},
      {"value keeps its = signs", {"[采矿权]", "DSN=a=b", "GDSN=m"}, true, "a=b", "@/m"},
      {"last of a key twice", {"[采矿权]", "DSN=a", "GDSN=m", "DSN=b"}, true, "b", "@/m"},
      {"further sections and lines without = ignored",
       {"[采矿权]", "[其它]", "junk", "DSN=a", "GDSN=m"},
       true,
       "a",
       "@/m"},
      {"blank first line", {"", "[采矿权]", "DSN=a", "GDSN=m"}, true, "", ""},
      {"another section first", {"[探矿权]", "[采矿权]", "DSN=a", "GDSN=m"}, true, "", ""},
      {"section in other case", {"[采矿权 ]x", "DSN=a"}, true, "", ""},
  };
  TempProgramFolder folder;
  const QString path = folder.filePath("rud.ini");
  // Cuts the two characters "@/" and puts the folder in front, so "@/m" becomes the full path of
  // m; other texts are compared as they stand.
  const auto expected = [&folder](const char* text) {
    const QString value = QString::fromUtf8(text);
    return value.startsWith("@/") ? folder.filePath(value.mid(2)) : value;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same path is rewritten for each case, so the file must hold just the lines of the
    // current one.
    ASSERT_TRUE(TextFile::writeLines(path, c.lines).ok());
    const config::RudIni read = config::readRudIni(path);
    EXPECT_EQ(read.isOdbc, c.isOdbc);
    EXPECT_EQ(read.dsn, expected(c.dsn));
    EXPECT_EQ(read.mapLibFile, expected(c.map));
    // The first character of an empty C string is 0, so this expects completeness exactly when
    // both texts are non-empty.
    EXPECT_EQ(read.isComplete(), *c.dsn && *c.map);
  }
  // A file that does not exist yields the same defaults as an unread section: ODBC on and
  // incomplete, without an error to handle.
  const config::RudIni missing = config::readRudIni(folder.filePath("none.ini"));
  EXPECT_TRUE(missing.isOdbc);
  EXPECT_FALSE(missing.isComplete());
}

TEST(RudIni, WritesExactlyFourGbkLines) {
  TempProgramFolder folder;
  const QString path = folder.filePath("rud.ini");
  ASSERT_TRUE(config::writeRudIni(path, {false, "/数据/登记.mdb", "/数据/图.gpkg"}).ok());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The raw bytes are checked because a list of lines would not show the line ends. Four CRLF
  // pairs with one at the very end mean four closed lines and nothing after them.
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), 4);
  EXPECT_EQ(TextFile::readLines(path).lines,
            (QStringList{"[采矿权]", "ISODBC=NO", "DSN=/数据/登记.mdb", "GDSN=/数据/图.gpkg"}));
  const config::RudIni back = config::readRudIni(path);
  EXPECT_FALSE(back.isOdbc);
  EXPECT_EQ(back.dsn, "/数据/登记.mdb");
}

// The register and the library of a program folder are named relative to it, so that a copy of the
// folder works on its own copies; files elsewhere keep their full paths, a data source its name.
TEST(RudIni, FilesOfTheProgramFolderMoveWithIt) {
  TempProgramFolder folder;
  const QString path = folder.filePath("rud.ini");
  ASSERT_TRUE(
      config::writeRudIni(path, {false, folder.filePath("采矿权登记.mdb"), folder.filePath("图库/矿业权图.gpkg")})
          .ok());
  // The folder prefix is gone from both values; the separator inside the map's path is the
  // platform's own, hence toNativeSeparators.
  EXPECT_EQ(TextFile::readLines(path).lines,
            (QStringList{"[采矿权]", "ISODBC=NO", "DSN=采矿权登记.mdb",
                         QStringLiteral("GDSN=") + QDir::toNativeSeparators("图库/矿业权图.gpkg")}));
  TempProgramFolder moved;
  // Just rud.ini is copied. The databases exist in neither folder, so resolving the names must not
  // depend on the files being there.
  ASSERT_TRUE(QFile::copy(path, moved.filePath("rud.ini")));
  const config::RudIni read = config::readRudIni(moved.filePath("rud.ini"));
  EXPECT_EQ(read.dsn, moved.filePath("采矿权登记.mdb"));
  EXPECT_EQ(read.mapLibFile, moved.filePath("图库/矿业权图.gpkg"));

  // A sibling of the program folder: for a folder /t/a the cleaned path is /t/共享/采矿权登记.mdb. It has
  // to be written in full, since it does not lie below /t/a.
  const QString outside = QDir(folder.path()).absoluteFilePath("../共享/采矿权登记.mdb");
  ASSERT_TRUE(config::writeRudIni(path, {false, QDir::cleanPath(outside), "odbc:maplib"}).ok());
  EXPECT_EQ(
      TextFile::readLines(path).lines,
      (QStringList{"[采矿权]", "ISODBC=NO", QStringLiteral("DSN=") + QDir::cleanPath(outside), "GDSN=odbc:maplib"}));
  // With ODBC on, the data source name is written untouched while the map library is still
  // shortened to its relative name.
  ASSERT_TRUE(config::writeRudIni(path, {true, "kyq", folder.filePath("矿业权图.gpkg")}).ok());
  EXPECT_EQ(TextFile::readLines(path).lines, (QStringList{"[采矿权]", "ISODBC=YES", "DSN=kyq", "GDSN=矿业权图.gpkg"}));
}

TEST(PaintGradient, EightyBandsOneStepEachFromStartToPastTheEnd) {
  // gradientBands changes these variables as it steps, so they are read again after the call and
  // cannot be constants.
  float r = 250, g = 250, b = 220;
  const std::vector<forms::GradientBand> bands = forms::gradientBands(QSize(800, 60), r, g, b, 100, 150, 255, false);
  ASSERT_EQ(bands.size(), 80u);
  // A band is one pixel more than an eightieth of the length: 800 / 80 + 1 = 11 here, 160 / 80 + 1
  // = 3 in the vertical case below. The last one therefore starts at 869, outside the 800 pixels.
  EXPECT_EQ(bands.front().rect, QRect(0, 0, 11, 60));
  EXPECT_EQ(bands.back().rect.left(), 79 * 11);  // past the right edge
  // The step divides by 79 although 80 steps are taken, the first before the first band is
  // coloured. Red moves by -150 / 79, about -1.9: the first band has 248.1, rounded to 248, and
  // the variable ends at 98.1 instead of 100.
  const float stepR = (100 - 250) / 79.0f;
  EXPECT_EQ(bands.front().colour, QColor(qRound(250 + stepR), 249, 220));
  EXPECT_NEAR(r, 100 + stepR, 1e-3);  // one step beyond the end colour
  EXPECT_EQ(bands.back().colour.blue(), 255);

  // Blue falls by 10 / 79 a band and would end near -0.13. The caller's variable must be set to 0
  // as well as the colour, which is why b2 is compared exactly.
  float r2 = 0, g2 = 0, b2 = 10;
  const std::vector<forms::GradientBand> down = forms::gradientBands(QSize(50, 160), r2, g2, b2, 0, 0, 0, true);
  EXPECT_EQ(down.front().rect, QRect(0, 0, 50, 3));
  EXPECT_EQ(down.back().colour, QColor(0, 0, 0));  // a component below 0 is set to 0
  EXPECT_EQ(b2, 0.0f);
}

TEST(Startup, AccessFlagDecision) {
  struct Case {
    bool isOdbc;
    const char* driver;
    bool expected;
  };
  // Without ODBC the answer is true whatever the driver. With ODBC the driver's name decides,
  // ignoring case; SQLite3 counts like Access, and an empty name gives false.
  const Case cases[] = {
      {false, "", true},
      {true, "Microsoft Access Driver (*.mdb)", true},
      {true, "microsoft access driver (*.MDB)", true},
      {true, "SQLite3", true},
      {true, "PostgreSQL Unicode", false},
      {true, "SQL Server", false},
      {true, "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(decideAccessDb(c.isOdbc, c.driver), c.expected) << c.driver;
}

TEST(Startup, TheWaitLetsEventsRun) {
  bool fired = false;
  // The timer is due after 10 ms, inside the 50 ms wait. It can fire only if the wait processes
  // events; a plain sleep would leave fired false.
  QTimer::singleShot(10, [&] { fired = true; });
  waitLettingEventsRun(50);
  EXPECT_TRUE(fired);
}

}  // namespace
