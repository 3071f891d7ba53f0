#pragma once
// The legend of the history timeline "项目追溯图例": the five kind icons and the colours of the state
// marks.

#include <QDialog>

namespace veridane {

class ZS_LEGEND : public QDialog {
  Q_OBJECT
 public:
  explicit ZS_LEGEND(QWidget* parent = nullptr);
};

}  // namespace veridane
