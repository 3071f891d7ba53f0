#pragma once
// The colour legend "图例" of the tool's project lists: frames of colour swatches with their captions.
// The check list shows its check-state and expiry colours; the reconciliation list passes its own.

#include <QColor>
#include <QDialog>
#include <QList>

namespace veridane {

struct LegendSwatch {
  QColor colour;
  QString text;
};

struct LegendFrame {
  QString caption;
  QList<LegendSwatch> swatches;
  int perRow = 1;  // swatches side by side in one row of the frame
};

class LEGEND_T : public QDialog {
  Q_OBJECT
 public:
  /// The check list's legend.
  explicit LEGEND_T(QWidget* parent = nullptr);
  LEGEND_T(const QList<LegendFrame>& frames, QWidget* parent);
};

}  // namespace veridane
