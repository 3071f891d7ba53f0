/*
 * Builds the fixed-size maintenance window in code and carries one run from the typed names to the
 * result. The constructor lays out the controls and wires their signals; after that startRun
 * gathers the inputs, has them checked and hands them to a ConversionRun. The window passes itself
 * to that run as its display, so the run reports back through setStatus, the progress methods and
 * setBusy.
 */
#include "relmor/MAINTEN.h"

#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace relmor {

namespace {

// Sizes and positions are in twips, 1440 to the inch, so the client area is 4.25 inches wide.
constexpr int kClientWidth = 6120;
constexpr int kClientHeight = 4035;
const QString kIdleText = QStringLiteral("请选择源、目标数据库，可选择相同文件名(覆盖源数据库)...");

// Returns the widget it was given, with its own type, so that creating, placing and storing a
// control fit in one expression.
template <typename W>
W* placed(W* widget, double left, double top, double width, double height) {
  ui::placeInTwips(widget, left, top, width, height);
  return widget;
}

}  // namespace

MAINTEN::MAINTEN(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("矿业权RELMOR"));
  setFixedSize(ui::twipsToPixels(kClientWidth), ui::twipsToPixels(kClientHeight));
  buildControls();
  chooseFile = [this] { return openFileDialog(); };
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  // Label2 exists only once buildControls has run, so this has to come after it.
  Label2->setText(kIdleText);
}

// A window destroyed while busy would leave the wait cursor on the whole application; when it
// isn't busy, the call does nothing.
MAINTEN::~MAINTEN() {
  setBusy(false);
}

void MAINTEN::buildControls() {
  const auto label = [this](const QString& text, double left, double top, double width) {
    return placed(new QLabel(text, this), left, top, width, 255);
  };
  const auto button = [this](const QString& text, double left, double top, double width, double height) {
    return placed(new QPushButton(text, this), left, top, width, height);
  };
  Label1[0] = label(QStringLiteral("源数据库名称:"), 120, 270, 1335);
  Text1[0] = placed(new QLineEdit(this), 1470, 225, 3480, 315);
  Command1[0] = button(QStringLiteral("浏览..."), 5040, 210, 960, 345);
  Label1[2] = label(QStringLiteral("用户名:"), 120, 690, 1335);
  Text2[0] = placed(new QLineEdit(this), 1470, 645, 1440, 315);
  Label1[3] = label(QStringLiteral("密码:"), 3060, 690, 600);
  Text2[1] = placed(new QLineEdit(this), 3630, 645, 1320, 315);
  Text2[1]->setEchoMode(QLineEdit::Password);
  Label1[1] = label(QStringLiteral("目标数据库名称:"), 120, 1110, 1335);
  Text1[1] = placed(new QLineEdit(this), 1470, 1065, 3480, 315);
  Command1[1] = button(QStringLiteral("浏览..."), 5040, 1050, 960, 345);

  // Controls created with a frame as parent are placed relative to that frame, not to the window.
  // The shared parent also makes the two radio buttons exclude each other.
  Frame2 = placed(new QGroupBox(QStringLiteral(" 设置 "), this), 120, 1500, 5880, 945);
  OptionSel[0] = placed(new QRadioButton(QStringLiteral("数据转换"), Frame2), 240, 270, 1500, 285);
  CheckXZQ = placed(new QCheckBox(QStringLiteral("保留现有行政区代码"), Frame2), 1920, 270, 2700, 285);
  OptionSel[1] = placed(new QRadioButton(QStringLiteral("不转换，仅将源数据库【行政区代码】导入目标数据库中"), Frame2),
                        240, 585, 5500, 285);
  OptionSel[0]->setChecked(true);
  CheckXZQ->setChecked(true);

  Frame1 = placed(new QGroupBox(QStringLiteral(" 提 示 "), this), 120, 2535, 5880, 885);
  Label2 = placed(new QLabel(Frame1), 180, 270, 5520, 300);
  PBAR = placed(new QProgressBar(Frame1), 180, 615, 5520, 180);
  PBAR->setTextVisible(false);
  PBAR->hide();

  Command2[0] = button(QStringLiteral("开始转换"), 1620, 3525, 1215, 405);
  Command2[1] = button(QStringLiteral("退 出"), 3285, 3525, 1215, 405);

  for (int i = 0; i < 2; ++i) {
    // The signal is clicked, which setChecked does not emit, so the defaults set above do not run
    // this handler. The check box belongs to the conversion choice and is hidden for the other;
    // its tick is kept while hidden.
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { browse(i); });
    connect(OptionSel[i], &QRadioButton::clicked, this, [this] { CheckXZQ->setVisible(OptionSel[0]->isChecked()); });
  }
  connect(Command2[0], &QPushButton::clicked, this, &MAINTEN::startRun);
  connect(Command2[1], &QPushButton::clicked, this, &QWidget::close);
}

QString MAINTEN::openFileDialog() {
  QFileDialog dialog(this, QString(), QString(), QStringLiteral("MS Access Files(*.mdb)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Keeps the dialog from renaming or deleting files or making folders.
  dialog.setOption(QFileDialog::ReadOnly, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void MAINTEN::browse(int index) {
  const QString chosen = chooseFile ? chooseFile() : QString();
  if (!chosen.isEmpty()) Text1[index]->setText(chosen);
}

void MAINTEN::startRun() {
  // The outcome of an earlier run no longer stands once another is asked for.
  Label2->setText(kIdleText);
  Password = Text2[1]->text();
  QString source = Text1[0]->text();
  QString target = Text1[1]->text();
  const bool go = Check_Input(this, source, target, Password, mDetection);
  // The names go back into the boxes before the result is tested, so that what the check left in
  // them shows even when it refuses.
  Text1[0]->setText(source);
  Text1[1]->setText(target);
  if (!go) return;
  // Paints at once, without waiting for the event loop, which this handler holds until it returns.
  repaint();
  RunSettings settings{source, target, Password, OptionSel[1]->isChecked(), CheckXZQ->isChecked()};
  // The base RunDisplay is private, so the conversion of the window to it works only inside the
  // class.
  ConversionRun(this, *this).Convert_DB(settings, mDetection);
  Command2[1]->setFocus();
}

void MAINTEN::setStatus(const QString& text) {
  Label2->setText(text);
  // Drawn at once, so the text shows even while a run keeps the event loop waiting.
  Label2->repaint();
}

void MAINTEN::startProgress(qint64 rows) {
  // The bar counts in int: 3,000,000,000 rows give a maximum of 2,147,483,647. With 0 rows the
  // range is empty, which Qt shows as a busy bar, and stepProgress leaves it alone.
  PBAR->setMaximum(int(qMin<qint64>(rows, std::numeric_limits<int>::max())));
  PBAR->setValue(0);
  PBAR->show();
  PBAR->repaint();
}

void MAINTEN::stepProgress() {
  // Steps beyond the announced row count are dropped and the bar stays full.
  if (PBAR->value() < PBAR->maximum()) PBAR->setValue(PBAR->value() + 1);
}

void MAINTEN::hideProgress() {
  PBAR->hide();
}

void MAINTEN::setBusy(bool busy) {
  // Qt stacks override cursors, so each set needs one restore. Calls of true, true, false set one
  // cursor and take one away.
  if (busy == mBusy) return;
  mBusy = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace relmor
