#pragma once
// The export dialog 数据库导出: one of six selections, then 导出.. asks for the target file and
// writes the export database (ExportRun). The dialog stays open for further exports.

#include "veltrane/exchange/BarDisplay.h"
#include "veltrane/exchange/ExportSelection.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
namespace session {
struct Session;
}

namespace exchange {

class FloppyDrive;

class DB_Export : public QDialog {
  Q_OBJECT
 public:
  /// chooseTarget asks for the target file: the chosen path, "" when cancelled.
  using ChooseTarget = std::function<QString(QWidget*)>;

  DB_Export(session::Session& session, FloppyDrive& drive, ChooseTarget chooseTarget, QWidget* parent = nullptr);
  ~DB_Export() override;

  /// The selection and the boxes as they stand.
  ExportInput input() const;
  void choose(ExportChoice choice);
  void setTexts(const QString& authority, const QString& firstDate, const QString& lastDate, const QString& district,
                const QString& licence);
  /// 导出..: false when nothing was written.
  bool exportNow();

  /// The standard target question: a save dialog for *.mdb files titled "选择导出文件".
  static QString askForTarget(QWidget* parent);

 private:
  void build();
  void optionClicked();

  session::Session& mSession;
  FloppyDrive& mDrive;
  ChooseTarget mChooseTarget;
  std::array<QRadioButton*, 6> mOption{};
  std::array<QLabel*, 2> mDateLabel{};
  std::array<QLineEdit*, 2> mDate{};
  QLineEdit* mAuthority = nullptr;
  QLineEdit* mDistrict = nullptr;
  QLineEdit* mLicence = nullptr;
  QProgressBar* mBar = nullptr;
  std::unique_ptr<BarDisplay> mDisplay;
};

}  // namespace exchange
