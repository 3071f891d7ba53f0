#pragma once
// The colour gradient behind the splash window: 80 bands from a start colour towards an end colour.

#include <QColor>
#include <QRect>
#include <QSize>
#include <vector>

class QPainter;

namespace forms {

struct GradientBand {
  QRect rect;
  QColor colour;
};

/// The bands over a client area, in drawing order. The band size is the client height (topToBottom)
/// or width / 80 + 1, halves rounded to even; each of the 80 bands first adds the step
/// (end - start) / 79 to the start components (so the first band is one step past the start, the
/// last one step past the end), clamps a negative component to 0 and takes the rounded values. The
/// bands may run past the far edge. r, g and b hold the colour of the last band on return.
std::vector<GradientBand> gradientBands(const QSize& client, float& r, float& g, float& b, qint16 endR, qint16 endG,
                                        qint16 endB, bool topToBottom);

/// Paints the bands with the painter (client area from (0, 0)).
void Paint_Gradient(QPainter& painter, const QSize& client, float& r, float& g, float& b, qint16 endR, qint16 endG,
                    qint16 endB, bool topToBottom);

}  // namespace forms
