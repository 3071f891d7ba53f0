#include "common/gui/ui/ImageList.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

QIcon ImageList2(const QString& key) {
  static const QHash<QString, QStyle::StandardPixmap> images{
      {QStringLiteral("A1"), QStyle::SP_FileIcon},
      {QStringLiteral("A30"), QStyle::SP_FileDialogNewFolder},
      {QStringLiteral("A3"), QStyle::SP_DialogSaveButton},
      {QStringLiteral("A4"), QStyle::SP_TrashIcon},
      {QStringLiteral("A6"), QStyle::SP_MediaSkipBackward},
      {QStringLiteral("A7"), QStyle::SP_ArrowBack},
      {QStringLiteral("A8"), QStyle::SP_ArrowForward},
      {QStringLiteral("A9"), QStyle::SP_MediaSkipForward},
      {QStringLiteral("A5"), QStyle::SP_DialogOpenButton},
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
  return found == images.constEnd() ? QIcon() : QApplication::style()->standardIcon(*found);
}
