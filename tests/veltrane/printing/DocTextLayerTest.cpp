// The text layer of the printed documents: copying or searching a PDF gives back the characters that
// were bound into it, not look-alikes that share their glyphs (the radical ⼈ for 人, ⼭ for 山).
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/DocFixture.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace documents;

namespace {

// Every character the engine could have printed: the values, the list values and the texts of the
// layout's cells and boxes.
QSet<char32_t> boundCharacters(const report::ReportEngine& e) {
  QStringList texts(e.reportValues.begin(), e.reportValues.end());
  for (const QString& value : e.extraListValues) texts << value;
  for (int c = 0; c <= e.reportCells.maxColumn(); ++c)
    for (int r = 0; r <= e.reportCells.maxRow(); ++r) texts << e.reportCells.at(c, r).fText;
  for (const report::ReportCase& box : e.reportCases) texts << box.fText;
  QSet<char32_t> characters;
  for (const QString& text : texts)
    for (const char32_t c : text.toUcs4()) characters.insert(c);
  return characters;
}

// The characters of a PDF's text that were never bound (white space and ASCII aside).
QString unboundCharacters(const QString& text, const QSet<char32_t>& bound) {
  QSet<char32_t> foreign;
  for (const char32_t c : text.toUcs4())
    if (c > 0x7F && !QChar::isSpace(c) && !bound.contains(c)) foreign.insert(c);
  QString out;
  for (const char32_t c : foreign) out += QString::fromUcs4(&c, 1);
  return out;
}

}  // namespace

TEST(DocTextLayer, HoldsExactlyTheCharactersBound) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  const DocumentCase licensed = DocFixture::caseOf(kNewTable, 1);
  const auto check = [&f](const char* name, const std::function<DocumentOutcome()>& print) {
    SCOPED_TRACE(name);
    const QString pdf = f.pdfPath(QString::fromUtf8(name) + QStringLiteral(".pdf"));
    ASSERT_EQ(print(), DocumentOutcome::Done);
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.trimmed().isEmpty());
    const QString unbound = unboundCharacters(text, boundCharacters(f.engine));
    EXPECT_TRUE(unbound.isEmpty()) << "not bound: " << unbound.toStdString() << "\n" << text.toStdString();
  };
  check("licence", [&] { return PrintLicence(f.context, licensed, ReportOutputMode::Direct); });
  check("copy", [&] { return PrintLicenceCopy(f.context, licensed, ReportOutputMode::Direct); });
  check("coordinates", [&] {
    return PrintCoordList(f.context, licensed, QStringLiteral("采矿申请登记矿区范围坐标表"), ReportOutputMode::Direct);
  });
  check("approval", [&] { return PrintRegApproval(f.context, licensed, ReportOutputMode::Direct); });
}
