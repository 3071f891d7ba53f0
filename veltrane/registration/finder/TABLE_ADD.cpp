/*
 * Shows a search box above a list that is refilled when the text changes, and hands back where the
 * double-clicked entry stands in the caller's list. findProject copies the list texts, runs the
 * dialog and reads findIndex after it has closed; only choose sets that index to an entry.
 */
#include "veltrane/registration/finder/TABLE_ADD.h"

#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <QScreen>

namespace registration {

namespace {

int px(double twips) {
  return ui::twipsToPixels(twips);
}

constexpr int kPositionRole = Qt::UserRole;

}  // namespace

TABLE_ADD::TABLE_ADD(const QStringList& entries, QWidget* form, const QRect& mainArea, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("查找项目"));
  mNccd = new QLineEdit(this);
  mList = new QListWidget(this);
  connect(mNccd, &QLineEdit::textChanged, this, &TABLE_ADD::Find_Items);
  connect(mList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { choose(mList->row(item)); });
  resize(px(4000), px(4500));
  place(form, mainArea);

  // Clearing an empty box sends no textChanged, so Find_Items is called directly below to show the
  // entries at the start.
  mNccd->clear();
  Load_Items(entries);
  Find_Items(QString());
  mFindIndex = -1;
}

void TABLE_ADD::place(QWidget* form, const QRect& mainArea) {
  const QScreen* screen = form ? form->screen() : QApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect();
  const QSize outer = frameGeometry().size();
  // A third of the free height stays above the window: 1080 pixels of screen and 480 of window put
  // it 200 below the screen's top.
  const int top = area.top() + (area.height() - outer.height()) / 3;
  int left = -1;
  if (form) {
    const QRect formFrame = form->frameGeometry();
    const QPoint formTopLeft = form->isWindow() ? formFrame.topLeft() : form->mapToGlobal(QPoint(0, 0));
    left = formTopLeft.x() + formFrame.width() - outer.width() - px(50);
  }
  // Without a form, or when the place works out below zero, the window goes to the right edge of
  // the main area.
  if (left < 0) left = mainArea.left() + mainArea.width() - width() - px(50);
  move(left, top);
}

void TABLE_ADD::Load_Items(const QStringList& entries) {
  mItems.load(entries);
}

void TABLE_ADD::Find_Items(const QString& words) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  mList->clear();
  const QList<int> found = mItems.find(words);
  for (int i : found) {
    auto* item = new QListWidgetItem(mItems.at(i).text, mList);
    item->setData(kPositionRole, mItems.at(i).position);
  }
  mList->setToolTip(QString::number(found.size()) + QStringLiteral("个项目"));
  QApplication::restoreOverrideCursor();
}

void TABLE_ADD::choose(int row) {
  if (row < 0) return;
  // A row number changes with the search, so the position stored with the row is used.
  mFindIndex = mList->item(row)->data(kPositionRole).toInt();
  accept();
}

void TABLE_ADD::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int minHeight = px(2500);
  const int minWidth = px(2500);
  const int maxWidth = px(5500);
  const int w = std::clamp(width(), minWidth, std::max(minWidth, maxWidth));
  const int h = std::max(height(), minHeight);
  // The corrected size brings a resize event of its own, and that one lays out the boxes.
  if (w != width() || h != height()) {
    resize(w, h);
    return;
  }
  const int margin = px(60);
  const int boxHeight = mNccd->sizeHint().height();
  mNccd->setGeometry(margin, margin, width() - 2 * margin, boxHeight);
  const int listTop = margin + boxHeight + px(40);
  mList->setGeometry(margin, listTop, width() - 2 * margin, height() - listTop);
}

int TABLE_ADD::findProject(QWidget* form, const QListWidget* list, const QRect& mainArea) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  TABLE_ADD finder(entries, form, mainArea, form);
  finder.exec();
  return finder.findIndex();
}

}  // namespace registration
