#pragma once
// The loading box "正在加载进程,请等候..." shown while a screen loads or a long step runs: a
// four-frame animation at 100 ms per frame (it moves only while the caller lets events run). It
// shows the busy pointer while it is open and leaves the default pointer behind, whatever pointer
// was set before.
//
//   LOADPROM box;        // shown and painted at once
//   ... load the screen ...
//   box.unload();        // or let it go out of scope

#include <QWidget>

class QLabel;
class QTimer;

namespace forms {

class LOADPROM : public QWidget {
  Q_OBJECT
 public:
  explicit LOADPROM(QWidget* parent = nullptr);
  ~LOADPROM() override;

  /// Label1(0): another text than "正在加载进程,请等候...", painted at once.
  void setText(const QString& text);

  /// Closes the box: the timer stops and the pointer goes back to the default pointer.
  void unload();

  /// The frame shown now (0 to 3); the next tick shows the frame of frameNumber().
  int visibleFrame() const;
  int frameNumber() const { return mFrame; }
  /// One timer tick (the timer calls it every 100 ms).
  void tick();

 private:
  QLabel* mImage[4] = {};
  QLabel* mLabel = nullptr;
  QTimer* mTimer;
  int mFrame = 0;
  bool mUnloaded = false;
};

/// Sets the mouse pointer back to the default pointer (every override cursor removed).
void restoreDefaultPointer();

}  // namespace forms
