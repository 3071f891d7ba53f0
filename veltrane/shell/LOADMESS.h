#pragma once
// The splash window "装入..." shown while the program starts.

#include <QWidget>

class LOADMESS : public QWidget {
  Q_OBJECT
 public:
  explicit LOADMESS(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
