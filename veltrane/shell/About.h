#pragma once
// The about box of the help menu: the program, and the issuing authority it serves.

#include <QDialog>

class QLabel;
namespace session {
struct AppState;
}

namespace veltrane {

class About : public QDialog {
  Q_OBJECT
 public:
  explicit About(const session::AppState& state, QWidget* parent = nullptr);

  /// Label2: the authority's name (the authority text from character 8) and a line break.
  QLabel* authorityLabel() const { return mLabel2; }

 private:
  QLabel* mLabel2;
};

}  // namespace veltrane
