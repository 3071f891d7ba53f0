#pragma once
// The help window: the program folder's help pages (help/index.html and one page per help context,
// help/<context>.html) in a browser window. One window serves the whole program; each request
// brings it to the front on the page asked for.

#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  /// The index page (F1 and 目录和索引 of the main window).
  static void showIndex();
  /// The page of a help context; the index when the folder has no page for it.
  static void showContext(int context);
  /// Gives a window its help context: F1 inside it opens that page.
  static void setContext(QWidget* window, int context);
  /// The page file of a context (it may not exist).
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
