#include "forms/frame/StatusPanels.h"

#include <QLabel>

namespace forms {

StatusPanels::StatusPanels(const QStringList& designTexts, QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("reg_StaBar"));
  setSizeGripEnabled(false);
  const int stretch[4] = {2, 4, 2, 2};
  for (int i = 0; i < 4; ++i) {
    mPanels[i] = new QLabel(designTexts.value(i), this);
    mPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mPanels[i]->setMinimumWidth(60);
    addWidget(mPanels[i], stretch[i]);
  }
}

void StatusPanels::setPanel(int panel, const QString& text) {
  if (panel >= 1 && panel <= 4) mPanels[panel - 1]->setText(text);
}

QString StatusPanels::panel(int panel) const {
  return panel >= 1 && panel <= 4 ? mPanels[panel - 1]->text() : QString();
}

void StatusPanels::setPosition(int position, int count) {
  setPanel(3, QString::number(position) + u'/' + QString::number(count));
}

}  // namespace forms
