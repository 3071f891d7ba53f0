#pragma once
// A silent clip played in a rectangle of a window (the database import's copying animation,
// FILECOPY.AVI of the program folder). The clip is an animated picture that Qt plays (GIF data,
// whatever the file is called); it repeats endlessly from its first frame. A missing clip leaves an
// empty area.

#include <QPointer>
#include <QString>

class QLabel;
class QMovie;
class QWidget;

namespace ui {

class CAnimate32 {
 public:
  CAnimate32() = default;
  ~CAnimate32();
  CAnimate32(const CAnimate32&) = delete;
  CAnimate32& operator=(const CAnimate32&) = delete;

  /// Creates the outer area (a child of parent) and the inner one that opens the clip, at left, top,
  /// width and height in pixels of parent; the clip starts playing at once.
  void Create(QWidget* parent, const QString& StrAVI, int left, int top, int width, int height);
  /// Plays the clip from its first frame, repeating endlessly.
  void AnimatePlay();
  void AnimateStop();
  /// Stops the clip and removes the inner, then the outer area.
  void Destroy();
  /// Kept for the interface; it does nothing.
  void AutoPlay() {}

  bool isPlaying() const;
  QWidget* outer() const { return mOuter; }

 private:
  QPointer<QWidget> mOuter;
  QPointer<QLabel> mInner;
  QMovie* mMovie = nullptr;  // owned by mInner
};

}  // namespace ui
