#pragma once
// The colour legend "图例" of the check list: the check-state colours and the expiry colours.

#include <QDialog>

class LEGEND_T : public QDialog {
  Q_OBJECT
 public:
  explicit LEGEND_T(QWidget* parent = nullptr);
};
