#pragma once
// The test fixtures over a registration database alone: the engine is the test's parameter and a
// missing engine skips the test. RegisterTest also scripts the message boxes the test raises.
//
// A fixture that adds steps to SetUp() calls the base first and stops when IsSkipped():
//   void SetUp() override {
//     RegisterTest::SetUp();
//     if (IsSkipped()) return;
//     ...
//   }

#include "support/RegisterDatabase.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace testworld {

class RegisterDataTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  /// Skips the test where its engine is missing.
  void SetUp() override {
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  }

  NewRegDatabase data{GetParam()};
};

class RegisterTest : public RegisterDataTest {
 protected:
  ScriptedMessages::Guard scripted;
};

}  // namespace testworld
