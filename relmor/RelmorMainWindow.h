#pragma once
// The main window of the database maintenance tool RELMOR.

#include <QMainWindow>

class RelmorMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit RelmorMainWindow(QWidget* parent = nullptr);
};
