#pragma once
// The import window 数据库导入: it asks for the export database, joins a floppy disk set when the
// file is its first part, and merges the file into the register while it shows the two paths, the
// copying clip, the table under way and its progress; then it closes.

#include "common/gui/ui/CAnimate32.h"
#include "veltrane/exchange/BarDisplay.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
namespace forms {
struct MapContext;
}  // namespace forms
namespace session {
struct Session;
}

namespace exchange {

class FloppyDrive;

class DB_Import : public QDialog {
  Q_OBJECT
 public:
  /// chooseSource asks for the file to import: the chosen path, "" when cancelled.
  using ChooseSource = std::function<QString(QWidget*)>;

  /// map: the register's map library, whose figures follow the numbers the import gives; nullptr: none.
  DB_Import(session::Session& session, FloppyDrive& drive, QWidget* parent = nullptr, forms::MapContext* map = nullptr);
  ~DB_Import() override;

  /// The whole import, as the window loads: false when nothing was imported.
  bool run(const ChooseSource& chooseSource);

  /// The standard question: an open dialog for *.mdb files titled "选择导入数据库".
  static QString askForSource(QWidget* parent);

 private:
  void build();

  session::Session& mSession;
  FloppyDrive& mDrive;
  forms::MapContext* mMap;
  QLabel* mChosen = nullptr;
  QLabel* mSourceName = nullptr;
  QLabel* mStep = nullptr;
  QProgressBar* mBar = nullptr;
  ui::CAnimate32 mClip;
  std::unique_ptr<BarDisplay> mDisplay;
};

}  // namespace exchange
