#pragma once
// The output-format choice `Sel_OutFormat` ("输出文件选择") of 文件输出: text lines, submission file or
// extract database. Closing it by the title bar keeps the caller's format (text lines).

#include <QDialog>

class QRadioButton;
class QPushButton;

namespace query {

/// The output format the dialog hands back.
enum class OutFormat { Cancelled = 0, TextLines = 1, Submission = 2, Database = 3 };

class Sel_OutFormat : public QDialog {
  Q_OBJECT
 public:
  explicit Sel_OutFormat(QWidget* parent = nullptr);

  /// Shows the choice modally, starting from TextLines; offerDatabase false hides the third option.
  static OutFormat choose(QWidget* parent, bool offerDatabase);

  OutFormat format() const { return mFormat; }
  QRadioButton* Option1(int index) const { return mOptions[index]; }
  QPushButton* Command1(int index) const { return mButtons[index]; }

 private:
  OutFormat mFormat = OutFormat::TextLines;
  QRadioButton* mOptions[3] = {};
  QPushButton* mButtons[2] = {};
};

}  // namespace query
