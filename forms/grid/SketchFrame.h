#pragma once
// `PicFrame`, the sketch frame of the coordinate grid control: the picture `MinePic` in its fixed
// viewport `BackPic` with the scroll bars `MHS` and `MVS`, the choice of projection ("水平投影图",
// "垂直投影图"), the drawing options, the rotation and tilt bars, the scale list `SCALECOM`, the block
// list `BGlist` with its ticks, colours and drawing order, and the buttons "打 印" and "坐 标". It holds
// the block model the sketch is drawn from; the grid control hands it in when the sketch is rebuilt.
//
// Printing goes to the program's printer (setPrinter; without one, a printer object of the system's
// default printer is made when first needed) through one print session of one page.

#include "common/core/coords/grid/GridBlocks.h"
#include "forms/grid/SketchRenderer.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace forms {

class BlockList;
}  // namespace forms

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace forms {

class SketchPicture;
}  // namespace forms

namespace printing {
class ProgramPrinter;
}

namespace forms {

class SketchFrame : public QWidget {
  Q_OBJECT
 public:
  /// Asks the user for a block colour, preset to the given one; nullopt when cancelled.
  using ColourChooser = std::function<std::optional<QColor>(const QColor& preset)>;

  explicit SketchFrame(QWidget* parent = nullptr);
  ~SketchFrame() override;

  /// The sketch frame's part of the control's initialisation: the scale list refilled with its first
  /// item chosen, the block list emptied, the picture cleared, the block count 0.
  void initialise();
  /// Rebuilds the sketch from a new block model: rotation 0 and tilt 5 (also on their bars), the
  /// block list refilled (all ticked, default colours, block order), then drawn.
  void rebuild(const coords::grid::BlockModel& model);
  /// The number of counted blocks as the last check or model build found it (Block_Count).
  void setBlockCount(int count) { mBlockCount = count; }
  int blockCount() const { return mBlockCount; }
  const QList<coords::grid::Block_Rec>& blocks() const { return mBlocks; }

  /// Draw_MinePic: draws the sketch anew from the blocks and the view settings.
  void Draw_MinePic();
  /// Print_Sketch: prints the sketch as it is set on one page and reports the outcome.
  void Print_Sketch();

  int scalePct() const { return mView.scalePct; }
  void setScalePct(int percent) { mView.scalePct = percent; }
  int vZoom() const { return mView.vZoom; }
  int rotStep() const { return mView.rotStep; }
  /// The transform of the last vertical drawing or printout.
  const SketchTransform& transform() const { return mTransform; }

  /// The printer the sketch goes to; not owned (null: the system's default printer).
  void setPrinter(printing::ProgramPrinter* printer) { mPrinter = printer; }
  /// Replaces the colour dialog (tests).
  void setColourChooser(ColourChooser chooser) { mChooseColour = std::move(chooser); }

 signals:
  /// The button "坐 标" was clicked.
  void coordinatesRequested();

 private:
  void buildWidgets();
  void buildOptionFrames();
  void fitTransparentCaption();
  void scaleChosen();
  void fitScrollBar(QScrollBar* bar, int pictureTwips, int viewportTwips);
  void scrolled();
  void projectionClicked();
  void optionClicked(int box);
  void blockListPressed(Qt::MouseButton button, int y);
  void chooseColour(int row);
  void tickClicked(int row);
  SketchRenderer renderer(const QList<SketchListRow>& rows) const;

  QList<coords::grid::Block_Rec> mBlocks;
  int mBlockCount = 0;
  SketchView mView;
  SketchTransform mTransform;
  printing::ProgramPrinter* mPrinter = nullptr;
  std::unique_ptr<printing::ProgramPrinter> mOwnPrinter;
  ColourChooser mChooseColour;

  QWidget* mBackPic = nullptr;
  SketchPicture* mMinePic = nullptr;
  QScrollBar* mMHS = nullptr;
  QScrollBar* mMVS = nullptr;
  QRadioButton* mZOption2[2] = {};
  QFrame* mZFRAME1 = nullptr;
  QCheckBox* mZCHK1[3] = {};
  QFrame* mZFrame4 = nullptr;
  QScrollBar* mHSzoom = nullptr;
  QScrollBar* mVSzoom = nullptr;
  QCheckBox* mZCHK2 = nullptr;
  QComboBox* mSCALECOM = nullptr;
  BlockList* mBGlist = nullptr;
  QPushButton* mPrintCom = nullptr;
  QPushButton* mCOORCOM = nullptr;
};

}  // namespace forms
