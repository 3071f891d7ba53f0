#pragma once
// The help window: the help pages (help/index.html and one page per help context,
// help/<context>.html) in a browser window. The pages are those of the program folder, or those
// staged beside the binaries when the program folder has none. One window serves the whole
// program; each request brings it to the front on the page asked for, and a missing page opens the
// index. F1 anywhere opens the page of the help context of the window that has the focus (the
// nearest window up from the focused control that has one), the index where there is none.

#include <QWidget>

class QTextBrowser;

namespace ui {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  /// The index page (目录和索引 of the main window).
  static void showIndex();
  /// The page of a help context; the index when there is no page for it.
  static void showContext(int context);
  /// Gives a window its help context: F1 inside it opens that page.
  static void setContext(QWidget* window, int context);
  /// Makes F1 open help in every window of the program (setContext does it too).
  static void installF1Key();
  /// The help context that F1 in this control opens; 0 for none (the index).
  static int contextOf(const QWidget* widget);
  /// The folder of the help pages, the page file of a context and the index (they may not exist).
  static QString helpFolder();
  static QString pagePath(int context);
  static QString indexPath();

  /// The window, made on first use; tests read its current page.
  static HelpWindow& instance();
  QString currentPage() const;

 private:
  HelpWindow();
  void open(const QString& path);
  QTextBrowser* mBrowser;
};

}  // namespace ui
