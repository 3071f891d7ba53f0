#pragma once
// The dialog "重叠检查外接数据库": the external mining-right, exploration-right and oil-and-gas
// databases of the overlap search, their paths stored in rudCHECK.ini.

#include <QDialog>
#include <array>
#include <memory>

class QLineEdit;
namespace veridane {
struct VeridaneState;
}
namespace db {
class Connection;
}

namespace veridane::checks {

class Chk_Database : public QDialog {
  Q_OBJECT
 public:
  Chk_Database(VeridaneState& state, const QString& iniPath, QWidget* parent = nullptr);

  /// The choice of a file for row k (the "..." button after its file dialog).
  void choose(int row, const QString& path);
  /// 确 定: false (after the message) when no connection is set.
  bool confirm();
  /// 退  出: unsets the three connections.
  void quit();
  QLineEdit* pathBox(int row) const { return mPaths[size_t(row)]; }

 private:
  std::unique_ptr<db::Connection>& connection(int row);
  VeridaneState& mState;
  QString mIniPath;
  std::array<QLineEdit*, 3> mPaths{};
};

}  // namespace veridane::checks
