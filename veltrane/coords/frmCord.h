#pragma once
// The coordinate conversion window "坐标转换": lists of points typed or read from a file on the left,
// converted between geographic and 6-, 3- and 1.5-degree Gauss-Krüger coordinates into the list on
// the right, which can be saved as a file. Modeless; the rules are in CoordConversion.
//
// A host opens it with frmCord::showWindow(mainWindow) (one window per parent, deleted when closed or
// with its parent) and connects helpRequested to its help viewer.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace casecoords {

class frmCord : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4310;

  explicit frmCord(QWidget* parent = nullptr);

  /// Shows the parent's conversion window, creating it when it has none, and brings it to the front.
  static frmCord* showWindow(QWidget* parent);

  /// Refills the target list with the three kinds other than the chosen source (emptied first in
  /// every case, so an unknown source leaves it empty); its first entry becomes the selection.
  void Fill_TargetTypes();

  // Steps of the buttons, callable without their dialogs.
  /// Loads the first 201 lines of a coordinate file into the source list; false after a message when
  /// the file cannot be read.
  bool loadFile(const QString& path);
  /// Converts the source list into the result list; false (result list unchanged) after the message
  /// naming the line that does not fit.
  bool convertPoints();
  /// Saves the result list; false after a message when the file cannot be written.
  bool saveFile(const QString& path);

  QComboBox* sourceKinds() const { return mCombo[0]; }
  QComboBox* targetKinds() const { return mCombo[1]; }
  QPlainTextEdit* sourceText() const { return mText[0]; }
  QPlainTextEdit* resultText() const { return mText[1]; }
  QPushButton* button(int index) const { return mCommand[index]; }

 signals:
  /// 帮 助 was clicked: the host shows the help topic of this context.
  void helpRequested(int context);

 private:
  void buildWidgets();
  void sourceKindClicked();
  void readFileClicked();
  void saveClicked();
  static void setLines(QPlainTextEdit* box, const QStringList& lines);

  QLabel* mLabel[2] = {};
  QComboBox* mCombo[2] = {};
  QPlainTextEdit* mText[2] = {};
  QPushButton* mCommand[5] = {};
};

}  // namespace casecoords
