#pragma once
// The print preview window "打印预览": the whole loaded layout, every sheet across and down, at a
// zoom, with the page of the value list shown; zoom and page menus, printing, the print offset and
// closing. Closing resets the engine's layout header and gives the printer its paper back.
//
// Lengths of the window's own geometry are twips, as the layouts are; one scroll step moves the view
// by 2000 twips.

#include "veltrane/printing/ReportPrinting.h"

#include <QDialog>
#include <QStringList>

class QMenu;
class QScrollBar;
class QToolBar;
class QToolButton;
class QAction;

namespace report {

struct ReportContext;
class PreviewView;

class L_frmPreview : public QDialog {
  Q_OBJECT
 public:
  /// Runs the opening steps on the engine's loaded and bound layout: when no printer is installed
  /// the no-printer message is shown and nothing is sized or drawn.
  explicit L_frmPreview(ReportContext& context, QWidget* parent = nullptr);
  ~L_frmPreview() override;

  /// Shows the window maximised and modal; returns when the user closes it.
  int exec() override;
  /// DircetPrint: prints every page without showing the window, then closes it. With no printer
  /// nothing is printed and the window stays.
  PrintOutcome DircetPrint();

  // The window's state, for the screens that look at it and for tests.
  double zoom() const { return mZoom; }  // page scale, 1 = full size
  QWidget* view() const;                 // the page drawing
  QScrollBar* horizontalBar() const { return mHScroll; }
  QScrollBar* verticalBar() const { return mVScroll; }
  QToolButton* zoomButton() const { return mZoomButton; }
  QToolButton* pagesButton() const { return mPagesButton; }
  QToolBar* toolbar() const { return mToolbar; }
  /// The page menu's entry texts ("Page 1", "Page 2", ...).
  QStringList pageEntries() const;
  /// A zoom ("p25" to "p800") or page ("Page2") menu entry by its key.
  void chooseMenuEntry(const QString& key);
  /// The toolbar's commands.
  void printCommand();
  void offsetCommand();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void open();
  void buildToolbar();
  void placeScrollBars();
  void updateScrollMaxima();
  void setZoom(double zoom);
  void choosePage(int page);
  void scrolled();
  int twips(double value) const;

  ReportContext& mContext;
  QToolBar* mToolbar = nullptr;
  QToolButton* mZoomButton = nullptr;
  QToolButton* mPagesButton = nullptr;
  QMenu* mPagesMenu = nullptr;
  PreviewView* mView = nullptr;
  QScrollBar* mHScroll = nullptr;
  QScrollBar* mVScroll = nullptr;
  QWidget* mCorner = nullptr;  // fills the corner between the scroll bars
  bool mReady = false;         // the opening found a printer
  bool mClosed = false;
  double mZoom = 0.75;
  double mBaseWidth = 0;  // twips: the whole layout at zoom 1
  double mBaseHeight = 0;
  double mBaseLeft = 180;  // twips: the page drawing's place at opening
  double mBaseTop = 540;
};

}  // namespace report
