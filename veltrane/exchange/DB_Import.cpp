/*
 * Takes one database file, or a set of disks, into the register while a small window shows the
 * steps. run leads through the whole import: it asks for the source, checks for the animation
 * clip, shows the window, has DiskSet supply a readable path and passes that to ImportRun. An
 * empty path at any stage means there is nothing to import and gives false.
 */
#include "veltrane/exchange/DB_Import.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/WorkFile.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/exchange/DiskSet.h"
#include "veltrane/exchange/ImportRun.h"
#include "veltrane/session/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>

namespace exchange {

DB_Import::DB_Import(session::Session& session, FloppyDrive& drive, QWidget* parent, forms::MapContext* map)
    : QDialog(parent), mSession(session), mDrive(drive), mMap(map) {
  setWindowTitle(QStringLiteral("数据库导入"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  // build sets mBar and mStep, which the display takes as pointers, so it has to come first.
  build();
  mDisplay = std::make_unique<BarDisplay>(mBar, mStep);
}

DB_Import::~DB_Import() = default;

void DB_Import::build() {
  setFixedSize(ui::twipsToPixels(5550), ui::twipsToPixels(2535));
  mChosen = new QLabel(this);
  ui::placeInTwips(mChosen, 150, 900, 5250, 255);
  mSourceName = new QLabel(this);
  ui::placeInTwips(mSourceName, 150, 1200, 5250, 255);
  mStep = new QLabel(this);
  ui::placeInTwips(mStep, 150, 1560, 5250, 255);
  mBar = new QProgressBar(this);
  mBar->setTextVisible(false);
  ui::placeInTwips(mBar, 150, 1920, 5250, 255);
  mBar->hide();
}

bool DB_Import::run(const ChooseSource& chooseSource) {
  const QString chosen = chooseSource(this);
  if (chosen.isEmpty()) return false;
  QApplication::processEvents();
  const QString clip = ProgramFolder::filePath(QStringLiteral("FILECOPY.AVI"));
  // Checked before the window is shown, so a missing clip ends the import with nothing to undo.
  if (!files::FileExists(clip)) {
    ui::show(this, {QStringLiteral("缺少系统文件 FILECOPY.AVI！"), QString(), ui::MsgIcon::None});
    return false;
  }
  mChosen->setText(chosen);
  mSourceName->setText(mSession.gDSN);
  mClip.Create(this, clip, 10, 7, 300, 50);
  show();
  repaint();
  // A disk set is joined into a scratch file of this process, held by its run lock and removed when
  // the import ends (or by a later run, after a kill).
  const workfile::RunWorkFile scratch(QDir::temp().filePath(QStringLiteral("TEMP0001CK.MDB")),
                                      QStringLiteral("TEMP0001CK"));
  // If the scratch file could not be claimed, no disk is read and the empty path skips the import.
  // scratch must live until importDatabase returns, because the path may be its file.
  const QString path = scratch.claimed() ? DiskSet(mDrive, *mDisplay, this).join(chosen, scratch.path()) : QString();
  bool imported = false;
  if (!path.isEmpty())
    imported = ImportRun(*mSession.gMainConn, *mDisplay, this,
                         {[this] { mClip.AnimatePlay(); }, [this] { mClip.AnimateStop(); }}, mMap)
                   .importDatabase(path);
  mClip.Destroy();
  return imported;
}

QString DB_Import::askForSource(QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("选择导入数据库"), QString(),
                                      QStringLiteral("MS Access Files(*.mdb)"), nullptr, QFileDialog::ReadOnly);
}

}  // namespace exchange
