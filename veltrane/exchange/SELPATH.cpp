/*
 * Shows the folders below one open directory and lets the user walk to another. openDirectory is
 * the single place where the directory changes: it moves the model, the list and the path box
 * together, whether the call comes from the constructor, a double click or chooseDrive. The text
 * in the path box is the result, since path() reads it back from there.
 */
#include "veltrane/exchange/SELPATH.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>

namespace exchange {

namespace {

// The path as the box shows it: native separators, a root with its separator, others without.
QString shown(const QString& directory) {
  // "C:/data/" is shown on Windows as "C:\data" and "C:/" as "C:\"; the slash is added only where
  // the cleaned root lacks one.
  const QString clean = QDir::cleanPath(directory);
  return QDir::toNativeSeparators(QDir(clean).isRoot() && !clean.endsWith(u'/') ? clean + u'/' : clean);
}

}  // namespace

SELPATH::SELPATH(QWidget* parent)
    : QDialog(parent),
      mDrive1(new QComboBox(this)),
      mDir1(new QListView(this)),
      mModel(new QFileSystemModel(this)),
      mLabel1(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("指定数据目录"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(ui::twipsToPixels(3585), ui::twipsToPixels(3810));
  mLabel1->setReadOnly(true);
  ui::placeInTwips(mLabel1, 120, 120, 3345, 315);
  // NoDot drops only "."; ".." stays in the list as the way up, and cleanPath in openDirectory
  // resolves the ".." in the path it yields.
  mModel->setFilter(QDir::Dirs | QDir::NoDot | QDir::Drives);
  mDir1->setModel(mModel);
  ui::placeInTwips(mDir1, 120, 480, 3315, 2400);
  ui::placeInTwips(mDrive1, 120, 2910, 3345, 300);
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) mDrive1->addItem(volume.rootPath());
  auto* confirm = new QPushButton(QStringLiteral("确 认"), this);
  ui::placeInTwips(confirm, 570, 3360, 950, 295);
  auto* leave = new QPushButton(QStringLiteral("退 出"), this);
  ui::placeInTwips(leave, 2100, 3360, 950, 295);
  connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  connect(mDir1, &QListView::doubleClicked, this,
          [this](const QModelIndex& index) { openDirectory(mModel->filePath(index)); });
  connect(mDrive1, &QComboBox::activated, this, [this](int i) { chooseDrive(mDrive1->itemText(i)); });
  openDirectory(QDir::currentPath());
  const QStorageInfo current(QDir::currentPath());
  // activated fires on the user's choice alone, so setting the text here does not run chooseDrive.
  mDrive1->setCurrentText(current.rootPath());
}

QString SELPATH::path() const {
  return mLabel1->text();
}

void SELPATH::openDirectory(const QString& directory) {
  mOpen = QDir::cleanPath(directory);
  mModel->setRootPath(mOpen);
  // The model holds the whole file system; without this index the view would not follow the new
  // root.
  mDir1->setRootIndex(mModel->index(mOpen));
  mLabel1->setText(shown(mOpen));
}

void SELPATH::chooseDrive(const QString& root) {
  const QStorageInfo drive(root);
  if (!drive.isValid() || !drive.isReady() || !QDir(root).isReadable()) {
    ui::show(this, {QStringLiteral("驱动器选择错误..."), QStringLiteral("错误"), ui::MsgIcon::Warning});
    return;
  }
  openDirectory(root);
}

}  // namespace exchange
