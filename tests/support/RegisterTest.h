#pragma once
// The test fixture over a registration database alone: the engine is the test's parameter, a missing
// engine skips the test, and the message boxes it raises are scripted.

#include "support/RegisterDatabase.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace testworld {

class RegisterTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  /// Skips the test where its engine is missing; a fixture that adds rows calls it first and stops
  /// when IsSkipped().
  void SetUp() override {
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  }

  NewRegDatabase data{GetParam()};
  ScriptedMessages::Guard scripted;
};

}  // namespace testworld
