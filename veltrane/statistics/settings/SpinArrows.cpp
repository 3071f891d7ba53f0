/*
 * Stacks two small arrow buttons and reports their clicks through one signal whose flag gives the
 * direction.
 */
#include "veltrane/statistics/settings/SpinArrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace stats {

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent), mUp(new QToolButton(this)), mDown(new QToolButton(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton* button : {mUp, mDown}) {
    // Keeps the keyboard focus in the number box while an arrow is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    // A held button repeats its click, so stepped is emitted again for each repeat.
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    layout->addWidget(button);
  }
  mUp->setArrowType(Qt::UpArrow);
  mDown->setArrowType(Qt::DownArrow);
  connect(mUp, &QToolButton::clicked, this, [this] { emit stepped(true); });
  connect(mDown, &QToolButton::clicked, this, [this] { emit stepped(false); });
}

}  // namespace stats
