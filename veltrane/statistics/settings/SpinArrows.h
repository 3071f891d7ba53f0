#pragma once
// The spin arrows beside a number box of the settings dialogs: two small arrow buttons, no box of
// their own. Each click is one step up or down; the dialog decides what the step does to its box.

#include <QWidget>

class QToolButton;

namespace stats {

class SpinArrows : public QWidget {
  Q_OBJECT
 public:
  explicit SpinArrows(QWidget* parent = nullptr);

  QToolButton* upButton() const { return mUp; }
  QToolButton* downButton() const { return mDown; }

 signals:
  /// One arrow was clicked: up is the upper arrow.
  void stepped(bool up);

 private:
  QToolButton* mUp;
  QToolButton* mDown;
};

}  // namespace stats
