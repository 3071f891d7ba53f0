/*
 * Sets up a temporary program folder with a filled registration database, the layout database and
 * a printer that writes PDF files, then offers helpers to read those files back. The constructor
 * does all the preparation and reports its outcome in ready, which a test has to check before it
 * uses anything else. A test then builds a case with caseOf, hands it to a print routine together
 * with context, and looks either at the values left in engine or at the PDF text through PdfPages
 * and PdfHas. The tests calculate row numbers, page counts and coordinates from the data written
 * here, so a changed value here usually means changed expectations there.
 */
#include "tests/veltrane/printing/DocFixture.h"

#include "common/core/db/SchemaNames.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/LayoutDatabase.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

// The extension, change, cancellation and transfer rows carry this number as 原许可证号, which ties
// them to right 1.
const QString DocFixture::kLicence = QStringLiteral("4200000410001");
// Combines a run of text too long for one line with an explicit CR LF break, so both ways of
// starting a new line occur.
const QString DocFixture::kLongRemark = QStringLiteral(
    "该矿区范围与相邻的宏达铜矿采矿权之间留有五十米保安矿柱，双方签订了边界协议，开采时不得越界；"
    "矿区内的省道两侧各二百米范围内禁止开采。\r\n本证副本随正本一并有效。");

// The string starts with the number of blocks. Each block then gives its point count, number and
// two coordinates for every point, and finally two elevations, the label and a 1, with a comma
// after every item including the last. PlaneArea({1}) gives
// "1,1,1,3382010.25,38500007.50,850,600,1号矿体,1,", and an empty list gives "0,".
QString PlaneArea(const QList<int>& counts) {
  QString text = QString::number(counts.size()) + QLatin1Char(',');
  for (int b = 1; b <= counts.size(); ++b) {
    const int n = counts.at(b - 1);
    text += QString::number(n) + QLatin1Char(',');
    // The first coordinate grows by 10 a point and 1000 a block, the second by 7 a point and not
    // by block. A printed row can so be traced to its point. The fractions .25 and .5 are exact in
    // binary, so two decimals show them without rounding, and tests may repeat the formula to get
    // the same text.
    for (int i = 1; i <= n; ++i)
      text += QStringLiteral("%1,%2,%3,")
                  .arg(i)
                  .arg(3381000.25 + 10 * i + 1000 * b, 0, 'f', 2)
                  .arg(38500000.5 + 7 * i, 0, 'f', 2);
    // The upper elevation comes before the lower one; the list prints them as 从850米至600米.
    text += QStringLiteral("850,600,%1号矿体,1,").arg(b);
  }
  return text;
}

namespace {

// The command test spells this file name out again to pass the path, so a change has to be made in
// both places.
const QString kRegistryName = QStringLiteral("登记库.mdb");

// The column values the registered rights have in common; only the number, licence, mine name and
// area differ. The keys are the column names of the table, since insert passes them on as they
// are. The result is a plain map, so the caller can add a column or replace a value before the row
// is written.
QVariantMap right(qint32 sqxh, const QString& licence, const QString& mine, const QString& area) {
  // The term 5.6 agrees with its dates: from 2004/05/12 to 2009/11/12 is five years and six
  // months.
  return {{QStringLiteral("申请序号"), sqxh},
          {QStringLiteral("许可证号"), licence},
          {QStringLiteral("项目档案号"), licence},
          {QStringLiteral("项目类型"), 1010},
          {QStringLiteral("申请人"), QStringLiteral("湖北省宏达矿业有限责任公司")},
          {QStringLiteral("地址"), QStringLiteral("湖北省武汉市洪山区珞喻路100号")},
          {QStringLiteral("矿山名称"), mine},
          {QStringLiteral("经济类型"), 150},
          {QStringLiteral("开采方式"), QStringLiteral("地下开采")},
          {QStringLiteral("开采主矿种"), 22001},
          {QStringLiteral("其它主矿种"), QStringLiteral("铜")},
          {QStringLiteral("设计规模"), 12.5},
          {QStringLiteral("矿区面积"), 1.2345},
          {QStringLiteral("有效期限"), QStringLiteral("5.6")},
          {QStringLiteral("有效期起"), QStringLiteral("2004/05/12")},
          {QStringLiteral("有效期止"), QStringLiteral("2009/11/12")},
          {QStringLiteral("签发时间"), QStringLiteral("2004/05/12")},
          {QStringLiteral("受理日期"), QStringLiteral("2004/03/01")},
          {QStringLiteral("采深上限"), 850},
          {QStringLiteral("采深下限"), 600},
          {QStringLiteral("签发"), QStringLiteral("王建国")},
          {QStringLiteral("复核"), QStringLiteral("李明")},
          {QStringLiteral("审核"), QStringLiteral("赵丽")},
          {QStringLiteral("审查人"), QStringLiteral("陈刚")},
          {QStringLiteral("审查人意见"), QStringLiteral("申请资料齐全，矿区范围无重叠，同意登记。")},
          {QStringLiteral("区域坐标"), area}};
}

}  // namespace

// Members are initialised in the order the header declares them, not in the order written here.
// The printer has to be declared before reportContext, which dereferences it, and reportContext
// before context. The body reports trouble with ADD_FAILURE because the fatal ASSERT macros cannot
// be used in a constructor; an early return leaves ready false.
DocFixture::DocFixture()
    : printer(std::make_unique<printing::ProgramPrinter>(testPrinters())),
      reportContext{engine, *printer, layouts, false},
      context{reportContext, registry, nullptr} {
  if (!folder.copyStaged(QStringLiteral("采矿权.SYS")) || !folder.copyStaged(report::LayoutDatabaseName())) {
    ADD_FAILURE() << "the staged template or layout database is missing";
    return;
  }
  // The template is copied under its staged name, so it has to be renamed before the connection
  // opens it as the registry.
  QFile::rename(folder.filePath(QStringLiteral("采矿权.SYS")), folder.filePath(kRegistryName));
  if (const db::DbResult r = registry.openFile(folder.filePath(kRegistryName)); !r) {
    ADD_FAILURE() << r.message.toStdString();
    return;
  }
  if (const db::DbResult r = layouts.openFile(folder.filePath(report::LayoutDatabaseName())); !r) {
    ADD_FAILURE() << r.message.toStdString();
    return;
  }
  // Until a test names a file of its own, printed output goes to out.pdf in the temporary folder.
  printer->setPdfOutput(pdfPath(QStringLiteral("out.pdf")));

  // The two blocks make 43 + 38 = 81 list rows, more than the 66 of one page.
  QVariantMap one = right(1, kLicence, QStringLiteral("宏达铁矿"), PlaneArea({40, 35}));
  one.insert(QStringLiteral("备注"), kLongRemark);
  // Inserting under an existing key replaces the value, so 999 takes the place of the usual 150
  // and no second entry arises.
  QVariantMap four = right(4, QStringLiteral("4200000410004"), QStringLiteral("无名矿"), PlaneArea({4}));
  four.insert(QStringLiteral("经济类型"), 999);
  // The chain stops at the first row that fails, and ready becomes true only when all have been
  // written. Right 3 spells out its area because its points are in degrees, in the same item order
  // PlaneArea uses. The extension's term 3.12 means three years and twelve months, which matches
  // 2009/11/12 to 2013/11/12. The change case is number 2, which leaves number 1 free for the test
  // of a missing row.
  ready = insert(schema::kRegisterTable, one) &&
          insert(schema::kRegisterTable,
                 right(2, QStringLiteral("4200000410002"), QStringLiteral("大冶铁矿"), PlaneArea({200, 200, 200}))) &&
          insert(schema::kRegisterTable,
                 right(3, QStringLiteral("4200000410003"), QStringLiteral("金山金矿"),
                       QStringLiteral("1,4,1,112.3045,35.0508,2,112.3100,35.0508,3,112.3100,35.0400,4,112.3045,35.0400,"
                                      "300,100,主矿体,1,"))) &&
          insert(schema::kRegisterTable, four) &&
          insert(schema::kExtensionTable, {{QStringLiteral("申请序号"), 1},
                                           {QStringLiteral("原许可证号"), kLicence},
                                           {QStringLiteral("许可证号"), QStringLiteral("4200000430001")},
                                           {QStringLiteral("申请人"), QStringLiteral("湖北省宏达矿业有限责任公司")},
                                           {QStringLiteral("矿山名称"), QStringLiteral("宏达铁矿")},
                                           {QStringLiteral("经济类型"), 150},
                                           {QStringLiteral("开采主矿种"), 22001},
                                           {QStringLiteral("生产规模"), QStringLiteral("20")},
                                           {QStringLiteral("有效期限"), QStringLiteral("3.12")},
                                           {QStringLiteral("有效期起"), QStringLiteral("2009/11/12")},
                                           {QStringLiteral("有效期止"), QStringLiteral("2013/11/12")}}) &&
          insert(schema::kChangeTable, {{QStringLiteral("申请序号"), 2},
                                        {QStringLiteral("项目类型"), 1020},
                                        {QStringLiteral("原许可证号"), kLicence},
                                        {QStringLiteral("许可证号"), QStringLiteral("4200000420001")},
                                        {QStringLiteral("申请人"), QStringLiteral("湖北省宏达矿业有限责任公司")},
                                        {QStringLiteral("矿山名称"), QStringLiteral("宏达铁矿")},
                                        {QStringLiteral("经济类型"), 150},
                                        {QStringLiteral("开采主矿种"), 22001},
                                        {QStringLiteral("审查人意见"), QStringLiteral("变更资料齐全，同意变更。")},
                                        {QStringLiteral("区域坐标"), PlaneArea({40, 35})}}) &&
          insert(schema::kCancellationTable, {{QStringLiteral("申请序号"), 1},
                                              {QStringLiteral("原许可证号"), kLicence},
                                              {QStringLiteral("矿山名称"), QStringLiteral("宏达铁矿")},
                                              {QStringLiteral("生产规模"), 20}}) &&
          insert(schema::kTransferTable, {{QStringLiteral("申请序号"), 1},
                                          {QStringLiteral("原许可证号"), kLicence},
                                          {QStringLiteral("许可证号"), QStringLiteral("4200000460001")},
                                          {QStringLiteral("转让申请人"), QStringLiteral("湖北省宏达矿业有限责任公司")},
                                          {QStringLiteral("受让人"), QStringLiteral("武汉市江城矿业股份有限公司")},
                                          {QStringLiteral("受让人地址"), QStringLiteral("武汉市江岸区解放大道8号")},
                                          {QStringLiteral("受让人经济类型"), 160},
                                          {QStringLiteral("矿山名称"), QStringLiteral("宏达铁矿")},
                                          {QStringLiteral("有效期限"), QStringLiteral("10")},
                                          {QStringLiteral("有效期起"), QStringLiteral("2005/01/01")},
                                          {QStringLiteral("有效期止"), QStringLiteral("2015/01/01")},
                                          {QStringLiteral("矿区面积"), 1.2345},
                                          {QStringLiteral("受理时间"), QStringLiteral("2004/12/01")},
                                          {QStringLiteral("审查意见"), QStringLiteral("转让双方资料齐全，同意转让。")},
                                          {QStringLiteral("区域坐标"), PlaneArea({5})}}) &&
          insert(schema::kDelineationTable, {{QStringLiteral("申请序号"), 1},
                                             {QStringLiteral("申请人"), QStringLiteral("黄石市矿产开发公司")},
                                             {QStringLiteral("矿区名称"), QStringLiteral("黄石龙角山矿区")},
                                             {QStringLiteral("受理日期"), QStringLiteral("2004/06/03")},
                                             {QStringLiteral("审查意见"), QStringLiteral("范围清楚，同意划定。")},
                                             {QStringLiteral("签发"), QStringLiteral("王建国")},
                                             {QStringLiteral("区域坐标"), PlaneArea({6})}});
}

// Call it just before the print it is meant for. With two paths fetched in advance, both prints
// would go to the second.
QString DocFixture::pdfPath(const QString& name) {
  const QString path = folder.filePath(name);
  printer->setPdfOutput(path);
  return path;
}

// QMap returns keys() and values() in the same key order, so each column meets its own value. A
// failure is logged with the table's name and also returned, which lets the constructor break off
// and a test assert on it.
bool DocFixture::insert(const QString& table, const QVariantMap& values) {
  const db::DbResult r = registry.insertRow(table, values.keys(), values.values());
  if (!r) ADD_FAILURE() << table.toStdString() << ": " << r.message.toStdString();
  return bool(r);
}

// The database is not consulted, so a case can be made for a row that does not exist, as the
// refusal tests do.
documents::DocumentCase DocFixture::caseOf(const QString& table, qint32 sqxh, const QString& transferLicence) {
  documents::DocumentCase c;
  c.table = table;
  c.sqxh = db::CaseSerial(sqxh);
  c.transferLicence = transferLicence;
  return c;
}

// The text has a form feed after each page, so splitting "a\fb\f" yields "a", "b" and an empty
// piece that is no page. Just one such piece is dropped: a blank last page still counts. Text
// without any content gives an empty list, so check the size before indexing.
QStringList PdfPages(const QString& path) {
  QStringList pages = pdfText(path).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

namespace {
// The pattern \s covers form feeds and line breaks as well, so a phrase is found even where it
// runs over a line or page. Without the Unicode option it leaves the full-width space in place.
QString squeezed(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}
}  // namespace

::testing::AssertionResult PdfHas(const QString& text, const QString& expected) {
  // With the spaces gone, words from neighbouring texts join up, so a very short expected text may
  // match by chance, and an empty one matches everything.
  if (squeezed(text).contains(squeezed(expected))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << expected.toStdString() << "\" not in:\n" << text.toStdString();
}
