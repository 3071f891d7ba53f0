/*
 * Converts a kind's table into the form the completion takes, and supplies the rows and the
 * blank-box check that the kinds' tables build on. Both copy lists put the shared holder rows
 * first and a kind's own rows after them.
 */
#include "veltrane/registration/casescreen/RewriteScreenKind.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/TextHelpers.h"
#include "forms/frame/FieldTable.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

namespace registration {

RewriteCaseKind completionKind(const RewriteScreenKind& kind) {
  // The values match RewriteCaseKind's members by position, so a member added or moved there must
  // be followed here. The kind's fields function must be set, and the table it returns has to
  // outlive the result, which keeps its address.
  return {kind.fields().table(),
          kind.rewrite,
          kind.completedType,
          kind.splitRights,
          kind.spatialChecks,
          kind.name,
          kind.name + QStringLiteral("表单中存在非法数据!"),
          &kind.fields()};
}

std::vector<RightCopy> holderCopiesThen(std::initializer_list<RightCopy> own) {
  namespace h = holderbox;
  std::vector<RightCopy> copies{{false, h::kApplicant, schema::kApplicant},
                                {false, h::kPhone, u"电话"},
                                {false, h::kAddress, u"地址"},
                                {false, h::kPostcode, u"邮编"},
                                {false, h::kMineName, schema::kMineName}};
  copies.insert(copies.end(), own.begin(), own.end());
  return copies;
}

std::vector<std::pair<int, int>> holderReviewCopiesThen(std::initializer_list<std::pair<int, int>> own) {
  namespace sp = approvalbox;
  namespace h = holderbox;
  std::vector<std::pair<int, int>> copies{
      {sp::kHolder, h::kApplicant}, {sp::kAddress, h::kAddress}, {sp::kMineName, h::kMineName}};
  copies.insert(copies.end(), own.begin(), own.end());
  return copies;
}

CheckOutcome holderRequired(const RewriteTexts& t, const forms::FieldTable& fields, const QString& array,
                            int firstTab) {
  // The first blank box ends the search: with 申请人 filled and 矿山名称 holding two spaces, the outcome
  // names 矿山名称 and 原许可证号 is not looked at.
  for (const int i : {holderbox::kApplicant, holderbox::kMineName, formerbox::kFormerLicence})
    if (strings::TrimBlanks(t.p1[size_t(i)]).isEmpty())
      return {CheckFailure{{QStringLiteral("[") + fields.toolTip(array, i) + QStringLiteral("]栏必须填写!"),
                            QStringLiteral("警告"), ui::MsgIcon::Critical},
                           firstTab,
                           false,
                           BoxRef{BoxRef::P1, i}},
              {}};
  return {};
}

}  // namespace registration
