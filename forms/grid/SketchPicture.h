#pragma once
// `MinePic`, the picture of the area sketch: it keeps the last drawing as an image and shows it on
// every repaint, so that a drawing that is skipped (the guard of the sketch) leaves the picture as it
// was. White background, text in the block colours.

#include <QImage>
#include <QWidget>

namespace forms {

class SketchRenderer;
struct SketchTransform;

class SketchPicture : public QWidget {
  Q_OBJECT
 public:
  explicit SketchPicture(QWidget* parent = nullptr);

  /// Resizes the picture (pixels); the drawing is cleared.
  void setPictureSize(const QSize& size);
  /// Clears the picture.
  void clear();
  /// Clears the picture and draws the sketch on the whole of it, unless the renderer's guard fails,
  /// in which case nothing at all changes. Returns whether it drew.
  bool drawSketch(const SketchRenderer& renderer, SketchTransform* transform);

  /// The drawing as it stands.
  const QImage& image() const { return mImage; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage mImage;
};

}  // namespace forms
