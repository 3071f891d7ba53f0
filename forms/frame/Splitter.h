#pragma once
// The splitter bar TEMPPIC between the list panel and the pages: a press starts a drag, the bar
// follows the pointer while the button is held, and the release reports where it was dropped.

#include <QWidget>

namespace forms {

class Splitter : public QWidget {
  Q_OBJECT
 public:
  explicit Splitter(QWidget* parent = nullptr);

  bool dragging() const { return mDragging; }

 signals:
  /// The bar was dropped with its drop point at x (pixels, in the parent's coordinates).
  void dropped(int x);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool mDragging = false;  // mSplitDrag
};

}  // namespace forms
