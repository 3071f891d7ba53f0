/*
 * Shows the projects of a calling list as lines of text and narrows them while the user types. The
 * constructor builds the controls, loads the entries and fills the list once with an empty search;
 * after that each change of the search text runs Filter_List again. A double-click stores the
 * trimmed line and accepts the dialog, so the caller reads the key after it closes.
 */
#include "veridane/lists/Proj_Find.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace veridane::lists {

namespace {
constexpr int kMargin = 120;  // twips
}

Proj_Find::Proj_Find(const QList<QStringList>& rows, const FinderSource& source, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Proj_Find"));
  setWindowTitle(QStringLiteral("查找项目"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  ui::HelpWindow::setContext(this, kHelpContext);
  mSearch = new QLineEdit(this);
  mSearch->setObjectName(QStringLiteral("NCCD"));
  mHeading = new QLabel(this);
  mHeading->setObjectName(QStringLiteral("Label1"));
  mList = new QListWidget(this);
  mList->setObjectName(QStringLiteral("List1"));
  // The lines are columns of fixed width: a fixed-pitch font keeps them under the heading.
  QFont fixed(QStringLiteral("Noto Sans Mono CJK SC"));
  // The hint lets Qt choose another fixed-pitch font when the named one is not installed.
  fixed.setStyleHint(QFont::Monospace);
  mHeading->setFont(fixed);
  mList->setFont(fixed);
  resize(ui::twipsToPixels(11000, this), ui::twipsToPixels(4800, this));
  // Puts the right edge 50 twips inside that of the parent's window. The sum uses width(), so the
  // dialog must have its size by now.
  if (parent) {
    const QWidget* main = parent->window();
    move(main->x() + main->width() - width() - ui::twipsToPixels(50, this), main->y() + ui::twipsToPixels(1600, this));
  }
  // The entries must be loaded before the heading is read and the first search runs.
  mEntries.load(rows, source);
  mHeading->setText(mEntries.heading());
  Filter_List(QString());
  connect(mSearch, &QLineEdit::textChanged, this, &Proj_Find::Filter_List);
  connect(mList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!item) return;
    // The key is stored before accept(), so it is ready when the dialog returns; a cancelled
    // dialog leaves it empty.
    mFindKey = strings::TrimBlanks(item->text());
    accept();
  });
}

void Proj_Find::Filter_List(const QString& text) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The list is rebuilt from the entries on each change, so deleting a letter brings lines back.
  mList->clear();
  const QStringList found = mEntries.find(text);
  mList->addItems(found);
  mList->setToolTip(QString::number(found.size()) + QStringLiteral("个项目"));
  QApplication::restoreOverrideCursor();
}

void Proj_Find::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int minWidth = ui::twipsToPixels(4000, this);
  const int minHeight = ui::twipsToPixels(4800, this);
  // Each side is raised on its own: 3000 by 6000 twips becomes 4000 by 6000. The new size brings
  // another resize event, which does the layout.
  if (width() < minWidth || height() < minHeight) {
    resize(std::max(width(), minWidth), std::max(height(), minHeight));
    return;
  }
  const int margin = ui::twipsToPixels(kMargin, this);
  const int row = ui::twipsToPixels(300, this);
  mSearch->setGeometry(margin, margin, width() - 2 * margin, row);
  mHeading->setGeometry(margin, margin + row + margin / 2, width() - 2 * margin, row);
  // At 15 twips to the pixel the margin is 8 and a row 20, so the heading runs from 32 to 51 and
  // the list starts at 55.
  const int top = mHeading->geometry().bottom() + margin / 2;
  mList->setGeometry(margin, top, width() - 2 * margin, height() - top - margin);
}

}  // namespace veridane::lists
