#pragma once
// What the fee windows take from the program: the register connection, the use-fee rate, the
// structure flag, the current licence handed between windows, help, printing and the windows they
// open of one another. Passed in, so a test builds a window over a fixture.

#include <QString>
#include <functional>

class QWidget;

namespace db {
class Connection;
}
namespace documents {
class PrintDesk;
}

namespace fees {

struct FeeContext {
  db::Connection* connection = nullptr;
  QString useFeeRate;          // 参数表.使用费, yuan per km² and year, as text
  bool dbUpgraded = false;     // the structure has 数据库参数 (备注, 采矿权价款)
  QString* curXkzh = nullptr;  // the program's current licence (RegState::curXkzh)
  /// Opens a help topic; may be empty.
  std::function<void(int context)> showHelp;
  /// The licence picker: sets *curXkzh as the picker does (may be empty: then nothing is picked).
  std::function<void(QWidget* parent)> pickLicence;
  QString unitCode;  // the issuing authority: six-digit code, a blank, the name
  /// The program's print desk (printer, paper, report engine); may be empty: printing is then unavailable.
  std::function<documents::PrintDesk*()> desk;
};

}  // namespace fees
