/*
 * Reads an applicant's text file into one new register row. Readfile checks the two header lines,
 * fetches a blank row, lets Read_Data01 fill it in memory, checks that the values fit and only
 * then inserts it. Read_Data01 looks up each key in kKeys, and the conversion found there decides
 * how the value is written. Values that may spread over several lines, or over two keys, wait in
 * Reading until its finish() puts them into the row, so finish() has to run after the last line.
 */
#include "veltrane/registration/newreg/SubmitReader.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/SubmitFile.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "forms/coords/CoordExtentGauss.h"
#include "veltrane/coords/AreaComputation.h"
#include "veltrane/registration/newreg/ApplicationChecks.h"
#include "veltrane/registration/newreg/RowLimits.h"
#include "veltrane/registration/register/RegisterFields.h"

#include <array>

namespace {

const QString& kRegister = schema::kRegisterTable;
const QString kCountKey = QStringLiteral("矿区范围拐点坐标与标高的总行数");

// Each value selects one branch of the switch in Read_Data01. Number goes through SetNumField,
// whereas CodeNumber and MineralCode write the value themselves and leave the column alone when
// the text is not numeric.
enum class Conversion { Text, Number, CodeNumber, MineralCode, Date, MultiLine, MineName, Coordinates, AcceptDate };

struct KeyRule {
  const char* key;
  Conversion conversion;
  int buffer = -1;  // MultiLine: the text buffer
};

// The keys in the order in which they are tested; each key's column is the one the field table gives it.
const std::array<KeyRule, 53> kKeys{{
    {"采矿权人", Conversion::Text},
    {"电话号码", Conversion::Text},
    {"地址", Conversion::Text},
    {"邮政编码", Conversion::Text},
    {"矿山名称", Conversion::MineName},
    {"经济类型", Conversion::CodeNumber},
    {"项目审批机关", Conversion::Text},
    {"批准文号", Conversion::Text},
    {"投资额", Conversion::Number},
    {"注册资金", Conversion::Number},
    {"投资额单位", Conversion::Text},
    {"注册资金单位", Conversion::Text},
    {"资金来源", Conversion::Text},
    {"开户银行及帐号", Conversion::Text},
    {"设计服务年限", Conversion::Number},
    {"开采矿种", Conversion::MineralCode},
    {"设计规模", Conversion::Number},
    {"其它主矿种", Conversion::Text},
    {"总储量", Conversion::Number},
    {"采矿权取得方式", Conversion::Text},
    {"勘查许可证号", Conversion::Text},
    {"应缴纳采矿权价款", Conversion::Number},
    {"价款处置", Conversion::Text},
    {"地质报告审批情况", Conversion::MultiLine, 0},
    {"矿石品位", Conversion::MultiLine, 1},
    {"综合回收矿种及品位储量", Conversion::MultiLine, 2},
    {"开采方式", Conversion::Text},
    {"采矿方法", Conversion::Text},
    {"选矿方法", Conversion::Text},
    {"采矿回采率", Conversion::Number},
    {"矿石贫化率", Conversion::Number},
    {"选矿回收率", Conversion::Number},
    {"最终产品及主要参数", Conversion::MultiLine, 3},
    {"探矿权取得方式", Conversion::MultiLine, 4},
    {"采矿权价款处置方式", Conversion::MultiLine, 5},
    {"矿区范围拐点坐标与标高的总行数", Conversion::Coordinates},
    {"开采深度上限", Conversion::Number},
    {"开采深度下限", Conversion::Number},
    {"法定代表人", Conversion::Text},
    {"填表人", Conversion::Text},
    {"探明的地质储量", Conversion::MultiLine, 6},
    {"设计利用储量", Conversion::MultiLine, 7},
    {"签发", Conversion::Text},
    {"复核", Conversion::Text},
    {"审核", Conversion::Text},
    {"审查人", Conversion::Text},
    {"审查人意见", Conversion::MultiLine, 8},
    {"许可证号", Conversion::Text},
    {"签发时间", Conversion::Date},
    {"有效期限", Conversion::Text},
    {"受理日期", Conversion::AcceptDate},
    {"有效期起", Conversion::Date},
    {"有效期止", Conversion::Date},
}};

// Compares the whole key, so an unknown or differently spelled key gives nullptr and its line is
// skipped.
const KeyRule* ruleOf(const QString& key) {
  for (const KeyRule& rule : kKeys)
    if (key == QString::fromUtf8(rule.key)) return &rule;
  return nullptr;
}

// The column name comes from the register's field table, not from kKeys. A key the table does not
// know gives an empty name.
QString columnOf(const KeyRule& rule) {
  const FieldSpec* field = registerFields().bySubmitKey(QString::fromUtf8(rule.key));
  return field ? field->column : QString();
}

// A column that the record does not have is passed over silently, so the caller need not test for
// it.
void setValue(db::Record& row, const QString& column, const QVariant& value) {
  const int position = row.fields().indexOf(column);
  if (position >= 0) row.setValue(position, value);
}

// The reading of one file: its buffers and what it has remembered.
struct Reading {
  db::Record& row;
  const SubmitContext& context;
  // One buffer for each MultiLine key, indexed by KeyRule::buffer, which runs from 0 to 8. A
  // further MultiLine key needs a larger array as well as a new index.
  std::array<QString, 9> buffers;
  // The buffer that "***" lines are appended to: the one of the last MultiLine key read, or buffer
  // 0 before the first.
  int current = 0;
  bool acceptDateGiven = false;
  QString bank;               // "开户银行=" of the system's own writer
  QString account;            // "帐号="
  bool combinedBank = false;  // "开户银行及帐号=" was given: it wins

  void coordinates(const QStringList& lines, qsizetype& position, const QString& value, QString* failure,
                   bool* tooMany);
  void finish();
};

// Handles the line that announces the coordinate block: its value is the number of lines, and the
// block follows from position on. The position is the caller's own loop variable, so Read_Data01
// goes on from wherever it stands afterwards. The area, the fee and the four extent columns are
// derived here from the coordinates, not taken from the file.
void Reading::coordinates(const QStringList& lines, qsizetype& position, const QString& value, QString* failure,
                          bool* tooMany) {
  if (!vb::isNumeric(value)) return;  // the coordinate lines are then read as keys and change nothing
  // The count must fit 16 bits: 32767 is accepted, while 40000 yields no value and ends the
  // reading with an overflow message.
  const std::optional<qint16> count = vb::cInt(vb::val(value));
  if (!count) {
    *tooMany = true;
    if (failure) *failure = db::errorText(6, QStringLiteral("溢出"), db::ErrorTextForm::Submission);
    return;
  }
  const QString coords = ReadCoordLines(lines, position, *count, context.parent);
  setValue(row, QStringLiteral("区域坐标"), coords);
  const CoordRect rect = SetCoordExtent(coords);
  setValue(row, QStringLiteral("东经起"), rect.west);
  setValue(row, QStringLiteral("东经止"), rect.east);
  setValue(row, QStringLiteral("北纬起"), rect.south);
  setValue(row, QStringLiteral("北纬止"), rect.north);
  // A string without blocks ("0," or the empty text after a format error) has no area to compute.
  const double area = vb::val(coords) >= 1 ? Get_Cood_Area(coords, context.parent) / 1000000 : 0.0;
  // The area is stored in km², the unit the fee rate refers to, so 1500000 square metres are
  // stored as 1.5. The fee is calculated from this unrounded figure.
  SetNumField(row, QStringLiteral("矿区面积"), area);
  if (const std::optional<double> fee = CalcUsageFee(area, context.useFeeRate))
    SetNumField(row, QStringLiteral("采矿权使用费"), *fee);
}

// Writes what could not be decided line by line. It is reached only when the whole file was read,
// not after a duplicate name or a failed coordinate count.
void Reading::finish() {
  // An empty buffer is skipped, so its column stays Null instead of receiving an empty text.
  for (const KeyRule& rule : kKeys)
    if (rule.buffer >= 0 && !buffers[size_t(rule.buffer)].isEmpty())
      setValue(row, columnOf(rule), buffers[size_t(rule.buffer)]);
  // The two separate keys count only if the combined key gave no value. "A" and "123" become "A
  // 123"; if one of them is missing, the other is stored without the blank.
  if (!combinedBank && !(bank + account).isEmpty())
    setValue(row, QStringLiteral("开户银行"),
             account.isEmpty() || bank.isEmpty() ? bank + account : bank + u' ' + account);
  if (!acceptDateGiven) setValue(row, QStringLiteral("受理日期"), context.today);
  setValue(row, QStringLiteral("项目类型"), 10);
}

}  // namespace

// Goes through the lines once and changes only the row in memory, so an early return leaves the
// database untouched.
SubmitStatus Read_Data01(const QStringList& lines, qsizetype position, db::Record& row, const SubmitContext& context,
                         QString* failure) {
  Reading reading{row, context, {}, 0, false, {}, {}, false};
  while (position < lines.size()) {
    // The position moves on before the line is handled, so a coordinate count finds position
    // already at the first line of its block.
    const QString line = TrimBlanks(lines.at(position++));
    // Only the first equals sign separates key and value: "a=b=c" gives the key "a" and the value
    // "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
      // A continuation line adds a line break and its text without the asterisks: "矿石品位=30"
      // followed by "***40" gives "30", CR LF, "40".
      if (line.startsWith(QStringLiteral("***")))
        reading.buffers[size_t(reading.current)] += QStringLiteral("\r\n") + TrimBlanks(QStringView(line).mid(3));
      continue;
    }
    const QString key = TrimBlanks(QStringView(line).left(eq));
    const QString value = TrimBlanks(QStringView(line).mid(eq + 1));
    // The line is already trimmed, so a key followed by nothing but blanks after the equals sign
    // counts as having no value.
    const bool hasValue = eq + 1 < line.size();
    // These two keys are not in kKeys and must be caught before the lookup, which would drop them.
    // finish() joins them.
    if (key == QStringLiteral("开户银行") || key == QStringLiteral("帐号")) {
      if (hasValue) (key == QStringLiteral("帐号") ? reading.account : reading.bank) = value;
      continue;
    }
    const KeyRule* rule = ruleOf(key);
    // A key without a value leaves its column Null. The mine name is the exception: even an empty
    // one goes through the duplicate test and into the row.
    if (!rule || (!hasValue && rule->conversion != Conversion::MineName)) continue;
    const QString column = columnOf(*rule);
    switch (rule->conversion) {
      case Conversion::Text:
        setValue(row, column, value);
        // The combined key is recognised by its column, not by its own name, and makes finish()
        // ignore the separate bank and account lines.
        if (column == QStringLiteral("开户银行")) reading.combinedBank = true;
        break;
      case Conversion::Number:
        SetNumField(row, column, value);
        break;
      case Conversion::CodeNumber:
        if (vb::isNumeric(value)) setValue(row, column, vb::val(value));
        break;
      case Conversion::MineralCode:
        // Only the first five characters are taken as the code, so a name may follow it:
        // "12345abc" stores 12345.
        if (const QString code = TrimBlanks(value.left(5)); vb::isNumeric(code)) setValue(row, column, vb::val(code));
        break;
      case Conversion::Date:
        SetDateField(value, row, column);
        break;
      case Conversion::AcceptDate:
        SetDateField(value, row, column);
        reading.acceptDateGiven = true;
        break;
      case Conversion::MultiLine:
        // A repeated key replaces what its buffer held, and the "***" lines that follow belong to
        // this key from now on.
        reading.buffers[size_t(rule->buffer)] = value;
        reading.current = rule->buffer;
        break;
      case Conversion::MineName:
        // The test runs only if the caller supplied one.
        if (context.nameTaken && context.nameTaken(value)) {
          ui::MessageService::instance().show(context.parent, appchecks::duplicateNameMessage(value));
          return SubmitStatus::DuplicateName;
        }
        setValue(row, column, value);
        break;
      case Conversion::Coordinates: {
        bool tooMany = false;
        reading.coordinates(lines, position, value, failure, &tooMany);
        if (tooMany) return SubmitStatus::Failed;
        break;
      }
    }
  }
  reading.finish();
  return SubmitStatus::Added;
}

// Each step returns at its first failure, and the insert comes last, so a refused file leaves no
// row behind.
SubmitOutcome Readfile(db::Connection& connection, const QString& path, const SubmitContext& context) {
  const TextFile::ReadResult file = TextFile::readLines(path);
  if (!file.result.ok()) {
    ui::critical(context.parent, file.result.message);
    return {SubmitStatus::Failed, 0, {}, file.result.message};
  }
  if (file.lines.isEmpty() || TrimBlanks(file.lines.at(0)) != QStringLiteral("[登记项目]")) {
    ui::warning(context.parent, QStringLiteral("该文件格式不符合采矿权报盘文件!"), QString());
    return {SubmitStatus::NotSubmitFile, 0, {}, {}};
  }
  if (file.lines.size() < 2 || TrimBlanks(file.lines.at(1)) != QStringLiteral("***Veltrane项目内容***")) {
    ui::warning(context.parent, QStringLiteral("该文件格式不符合采矿权报盘文件格式!"), QString());
    return {SubmitStatus::WrongKind, 0, {}, {}};
  }
  db::DbResult readTable;
  db::Record row = blankRow(connection, kRegister, &readTable);
  if (!readTable) {
    ui::critical(context.parent, readTable.message);
    return {SubmitStatus::Failed, 0, {}, readTable.message};
  }
  QString failure;
  // Reading starts at index 2, after the two header lines checked above.
  const SubmitStatus read = Read_Data01(file.lines, 2, row, context, &failure);
  // Only Failed is reported here, because Read_Data01 has already shown the message for a
  // duplicate name.
  if (read == SubmitStatus::Failed) ui::critical(context.parent, failure, QString());
  if (read != SubmitStatus::Added) return {read, 0, {}, failure};

  // Checked before the insert so that the message can name the columns concerned, which a database
  // error might not do.
  if (const QStringList refused = columnsThatDoNotFit(kRegister, row); !refused.isEmpty()) {
    ui::MessageService::instance().show(context.parent, {refusedColumnsMessage(refused), QString(), ui::MsgIcon::None});
    return {SubmitStatus::Refused, 0, refused, {}};
  }
  const SerialResult stored = insertRowWithSerial(connection, kRegister, row);
  if (!stored.ok) {
    const QString message = db::errorText(stored.error, db::ErrorTextForm::Submission);
    ui::critical(context.parent, message, QString());
    return {SubmitStatus::Failed, 0, {}, message};
  }
  return {SubmitStatus::Added, stored.serial, {}, {}};
}
