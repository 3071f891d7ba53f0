#pragma once
// The main window of Veltrane: an MDI frame titled "Quarvex-Tessary" that hosts the registration
// screens.

#include <QMainWindow>

class QMdiArea;

class MAINMENU : public QMainWindow {
  Q_OBJECT
 public:
  explicit MAINMENU(QWidget* parent = nullptr);

  QMdiArea* mdiArea() const { return mMdiArea; }

 private:
  QMdiArea* mMdiArea;
};
