#pragma once
// The main window of the verification tool Veridane.

#include <QMainWindow>

class VeridaneMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit VeridaneMainWindow(QWidget* parent = nullptr);
};
