/*
 * Turns a toolbar key into an icon: one key gets a printer painted here at four sizes, the keys of
 * a fixed table get a standard picture of the application's style, and other keys get a null icon.
 * The painted icon is built once and kept.
 */
#include "common/gui/ui/ImageList.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStyle>

namespace ui {

namespace {

// A printer (the style has no picture of one): paper going in at the top, the body with its lamp,
// and a printed sheet coming out in front.
QIcon printerIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32 by 32 grid and scaled to each pixmap: at 16 the factor is
    // 0.5, so the body, 26 units wide, takes 13 pixels.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(125, 135, 150));
    // Painting order makes the overlaps: the body starts at 11 and hides the end of the paper,
    // which reaches 13, and the printed sheet from 19 then covers the body's lower edge at 23.
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 10));
    p.setPen(QPen(QColor(140, 140, 140), 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(21, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 180, 75));
    p.drawEllipse(QPointF(25.5, 15), 1.6, 1.6);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon ImageList2(const QString& key) {
  // 打印 shows a printer.
  if (key == QLatin1String("A5")) {
    // Built on the first request, since a QPixmap needs the running application.
    static const QIcon printer = printerIcon();
    return printer;
  }
  static const QHash<QString, QStyle::StandardPixmap> images{
      {QStringLiteral("A1"), QStyle::SP_FileIcon},
      {QStringLiteral("A30"), QStyle::SP_FileDialogNewFolder},
      {QStringLiteral("A3"), QStyle::SP_DialogSaveButton},
      {QStringLiteral("A4"), QStyle::SP_TrashIcon},
      {QStringLiteral("A6"), QStyle::SP_DialogCancelButton},  // 撤单: the application withdrawn
      {QStringLiteral("A7"), QStyle::SP_ArrowBack},
      {QStringLiteral("A8"), QStyle::SP_ArrowForward},
      {QStringLiteral("A9"), QStyle::SP_MediaSkipForward},
      {QStringLiteral("A11"), QStyle::SP_FileDialogContentsView},
      {QStringLiteral("A12"), QStyle::SP_FileDialogDetailedView},
      {QStringLiteral("A13"), QStyle::SP_FileDialogInfoView},
      {QStringLiteral("CHECK"), QStyle::SP_DialogApplyButton},
      {QStringLiteral("A16"), QStyle::SP_DialogYesButton},
      {QStringLiteral("A17"), QStyle::SP_DialogNoButton},
      {QStringLiteral("A18"), QStyle::SP_BrowserReload},
      {QStringLiteral("A19"), QStyle::SP_ComputerIcon},
      {QStringLiteral("A20"), QStyle::SP_DialogCloseButton},
      {QStringLiteral("HELP"), QStyle::SP_DialogHelpButton},
      {QStringLiteral("A21"), QStyle::SP_DirIcon},
      {QStringLiteral("ZoomIn"), QStyle::SP_ArrowUp},
      {QStringLiteral("ZoomOut"), QStyle::SP_ArrowDown},
      {QStringLiteral("Pane"), QStyle::SP_TitleBarNormalButton},
      {QStringLiteral("ReadDisk"), QStyle::SP_DriveFDIcon},
      {QStringLiteral("ToMap"), QStyle::SP_DirHomeIcon},
      {QStringLiteral("A25"), QStyle::SP_FileDialogListView},
      {QStringLiteral("lt"), QStyle::SP_ToolBarHorizontalExtensionButton},
  };
  const auto found = images.constFind(key);
  // The style is asked on each call, so icons fetched after a style change come from the new
  // style.
  return found == images.constEnd() ? QIcon() : QApplication::style()->standardIcon(*found);
}

}  // namespace ui
