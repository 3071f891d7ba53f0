#pragma once
// The print options dialog "图件打印辅助选项" of the preview: the offset of the whole printout in
// millimetres (stored with the layout), whether the letterhead box is printed, and the number of
// copies. On the licence copy's continuation pages (layouts 12 and 18, page 2 on) it edits the
// second offset pair, which is not stored, and hides the parts that continuation pages leave out.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

namespace report {

struct ReportContext;

/// What the dialog's boxes hold when 退出 is pressed.
struct PreviewSetupInput {
  QString offsetX;  // mm, "横向"
  QString offsetY;  // mm, "纵向"
  bool printHeading = false;
  QString copies;
};

enum class PreviewSetupResult {
  Applied,
  OffsetRefused,  // an offset more than 300 mm from 0: "偏移数值设置无效!"
  CopiesRefused,  // copies not a whole number from 1 to 999: "打印份数应输入数值!"
  LayoutMissing,  // the layout has no tReport row: nothing said, the dialog stays
  StoreFailed,    // the layout database refused the offsets (its message was shown)
  ReadFailed,     // the layout could not be read (its message was shown)
};

/// The 退出 of the dialog: checks both offsets and the copies first and applies nothing unless all
/// are valid; then sets the offsets (storing the first pair in tReport), the continuation parts'
/// flags, printHeading and the printer's copies. Text that is not a number reads as offset 0.
PreviewSetupResult ApplyPreviewSetup(ReportContext& context, const PreviewSetupInput& input, QWidget* parent);

/// The letterhead check box of a layout: ticked (2, 7, 8, 15), unticked (9, 14, 16, 17, 20), or
/// disabled and unticked (any other layout).
enum class HeadingChoice { Ticked, Unticked, Disabled };
HeadingChoice HeadingChoiceFor(qint32 reportId);

class L_FrmPreviewSetup : public QDialog {
  Q_OBJECT
 public:
  explicit L_FrmPreviewSetup(ReportContext& context, QWidget* parent = nullptr);

  QLineEdit* offsetXBox() const { return mOffsetX; }
  QLineEdit* offsetYBox() const { return mOffsetY; }
  QLineEdit* copiesBox() const { return mCopies; }
  QCheckBox* headingBox() const { return mHeading; }
  /// The 退出 button.
  void exitClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ReportContext& mContext;
  QLineEdit* mOffsetX;
  QLineEdit* mOffsetY;
  QLineEdit* mCopies;
  QCheckBox* mHeading;
};

}  // namespace report
