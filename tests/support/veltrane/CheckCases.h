#pragma once
// Tables of cases for the checks of a case kind's texts: each case starts from texts that pass, changes
// them, and names the refusal it expects (message, tab and box) or "" when the texts still pass. And the
// approval page that the change, extension and cancellation screens share, filled in one call.

#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <gtest/gtest.h>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace testworld {

template <class Texts>
struct CheckCase {
  const char* name;
  std::function<void(Texts&)> edit;
  QString message;  // "" passes
  int tab = 0;
  std::optional<registration::BoxRef> focus{};
};

/// Expects outcome to pass when c.message is empty, else to fail with c's message, tab and box.
template <class Texts>
void expectCheckOutcome(const registration::CheckOutcome& outcome, const CheckCase<Texts>& c) {
  SCOPED_TRACE(c.name);
  if (c.message.isEmpty()) {
    EXPECT_TRUE(outcome.ok()) << outcome.failure->message.text.toStdString();
    return;
  }
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure->message.text, c.message);
  EXPECT_EQ(outcome.failure->tab, c.tab);
  EXPECT_EQ(outcome.failure->focus, c.focus);
}

/// Runs check over the texts passing() gives, changed by each case in turn.
template <class Texts>
void runCheckCases(const std::vector<CheckCase<Texts>>& cases, const std::function<Texts()>& passing,
                   const std::function<registration::CheckOutcome(const Texts&)>& check) {
  for (const CheckCase<Texts>& c : cases) {
    Texts t = passing();
    c.edit(t);
    expectCheckOutcome(check(t), c);
  }
}

/// The approval page (the boxes SPdata) of a change, an extension or a cancellation, as texts: the
/// signer, the acceptance date, the licence number, the issue date in its three boxes, the validity
/// and its period in years. An empty text leaves its box empty.
struct ApprovalPage {
  QString signer;
  QString accepted;  // yyyy/MM/dd
  QString licence;
  QString issueYear, issueMonth, issueDay;
  QString validFrom, validTo;
  QString years;
};

inline void fillApproval(std::array<QString, 23>& sp, const ApprovalPage& page) {
  namespace approvalbox = registration::approvalbox;
  sp[approvalbox::kIssuer] = page.signer;
  sp[approvalbox::kAcceptanceDate] = page.accepted;
  sp[approvalbox::kLicenceNo] = page.licence;
  sp[approvalbox::kIssueYear] = page.issueYear;
  sp[approvalbox::kIssueMonth] = page.issueMonth;
  sp[approvalbox::kIssueDay] = page.issueDay;
  sp[approvalbox::kValidFrom] = page.validFrom;
  sp[approvalbox::kValidTo] = page.validTo;
  sp[approvalbox::kValidPeriod] = page.years;
}

}  // namespace testworld
