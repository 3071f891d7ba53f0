#pragma once
// The status bar reg_StaBar of a registration screen: four panels, the kind of work, the name of the
// case shown, its position and the count ("当前记录/总记录数"), and today's date.

#include <QStatusBar>

class QLabel;

namespace forms {

class StatusPanels : public QStatusBar {
  Q_OBJECT
 public:
  /// designTexts: the four panels' texts before the screen writes them.
  explicit StatusPanels(const QStringList& designTexts, QWidget* parent = nullptr);

  /// panel 1 to 4.
  void setPanel(int panel, const QString& text);
  QString panel(int panel) const;
  /// Panel 3 as position "/" count, both without blanks.
  void setPosition(int position, int count);

 private:
  QLabel* mPanels[4];
};

}  // namespace forms
