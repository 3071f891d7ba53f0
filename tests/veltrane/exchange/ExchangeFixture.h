#pragma once
// What the exchange tests share: a floppy drive of the tests' own, and a register on either engine
// with a program folder whose template is untouched (on SQLite the register itself is a copy of the
// template, so the exports take theirs from a folder of their own).

#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/upgrade/RunDisplay.h"
#include "veltrane/exchange/FloppyDrive.h"

#include <QTemporaryDir>
#include <deque>

class FakeFloppyDrive : public exchange::FloppyDrive {
 public:
  bool floppy = false;
  /// The free space answered by each ask, the last one repeating; nothing: not ready.
  std::deque<std::optional<qint64>> free{qint64(1'457'664)};
  mutable int asked = 0;

  bool isFloppyTarget(const QString&) const override { return floppy; }
  std::optional<qint64> freeBytes(const QString&) const override {
    ++asked;
    auto& answers = const_cast<std::deque<std::optional<qint64>>&>(free);
    const std::optional<qint64> answer = answers.front();
    if (answers.size() > 1) answers.pop_front();
    return answer;
  }
};

class ExchangeTest : public testworld::RegisterTest {
 protected:
  void SetUp() override;

  /// Rows of a table in a database file, under an optional condition.
  static int countIn(const QString& file, const QString& table, const QString& condition = {});

  TempProgramFolder program;  // after data's: the program folder while the test runs
  QTemporaryDir out;
  FakeFloppyDrive drive;
  upgrade::SilentDisplay display;
};
