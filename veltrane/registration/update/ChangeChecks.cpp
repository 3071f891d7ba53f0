#include "veltrane/registration/update/ChangeChecks.h"

#include "common/core/helpers/Period.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/frame/FieldTable.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <algorithm>

namespace changechecks {

namespace {

CheckOutcome failAt(const QString& text, int tab, std::optional<BoxRef> focus) {
  const bool areaPage = tab == kUpdateArea;
  return {CheckFailure{{text, QStringLiteral("警告"), ui::MsgIcon::Critical}, tab, areaPage, focus}, {}};
}

}  // namespace

ui::Message rightMissingMessage() {
  return {QStringLiteral("[原许可证号]在登记库内不存在!"), QStringLiteral("提示"), ui::MsgIcon::Warning};
}

CheckOutcome Check01(const ChangeTexts& t, bool rightFound, const QDateTime& now) {
  if (!rightFound) return {CheckFailure{rightMissingMessage(), 0, false, {}}, {}};
  if (!t.kcdm.isEmpty() && !vb::isNumeric(t.kcdm.left(5)))
    return failAt(QStringLiteral("[开采主矿种]栏必须填写矿种代码!"), kUpdateFirst, std::nullopt);
  const auto numberMessage = [](int i) {
    return QStringLiteral("[") + updateFields().toolTip(kBgArray, i) + QStringLiteral("]栏必须填写数字!");
  };
  for (const int i : {6, 7})
    if (!period::IsValidDate(t.bg[size_t(i)])) return failAt(numberMessage(i), kUpdateFirst, BoxRef{BoxRef::P1, i});
  for (const int i : {14, 15, 16})
    if (const QString& text = t.bg[size_t(i)]; !text.isEmpty() && !vb::isNumeric(text))
      return failAt(numberMessage(i), kUpdateArea, BoxRef{BoxRef::P1, i});
  if (vb::val(t.bg[15]) > vb::val(t.bg[14]))
    return failAt(QStringLiteral("矿区起始深度应大于终止深度！"), kUpdateArea, BoxRef{BoxRef::P1, 14});
  return appchecks::approvalDateChecks(t.sp, kUpdateApproval, now);
}

CheckOutcome Check02(const ChangeTexts& t) {
  const auto required = [](int i) {
    return QStringLiteral("[") + updateFields().toolTip(kBgArray, i) + QStringLiteral("]栏必须填写!");
  };
  if (t.kcdm.isEmpty())
    return failAt(QStringLiteral("[开采主矿种]栏必须填写矿种代码!"), kUpdateFirst, BoxRef{BoxRef::Mineral, 0});
  for (const int i : {0, 4, 5})
    if (strings::TrimBlanks(t.bg[size_t(i)]).isEmpty()) return failAt(required(i), kUpdateFirst, BoxRef{BoxRef::P1, i});
  for (const int i : {14, 15, 16, 17})
    if (t.bg[size_t(i)].isEmpty()) return failAt(required(i), kUpdateArea, BoxRef{BoxRef::P1, i});
  return appchecks::approvalRequired(t.sp, kUpdateApproval);
}

CheckOutcome qianfa_OK(const ChangeTexts& t) {
  return appchecks::qianfa_OK(t.sp);
}

QString illegalDataText(const QString& caseText, const QString& column, const QList<RewriteColumn>& columns,
                        const FieldTable& fields) {
  const auto mapped =
      std::find_if(columns.begin(), columns.end(), [&column](const RewriteColumn& c) { return c.target == column; });
  const bool known = mapped != columns.end();
  const QString source = known && !mapped->source.isEmpty() ? mapped->source : column;
  const FieldSpec* field = fields.byColumn(source);
  const QString box = field && !field->toolTip.isEmpty() ? field->toolTip : source;
  const bool number = known && mapped->form == RewriteColumn::Number;
  return caseText + QStringLiteral("\n\r[") + box +
         (number ? QStringLiteral("]栏必须填写数字!") : QStringLiteral("]栏必须填写!"));
}

}  // namespace changechecks
