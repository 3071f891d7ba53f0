/*
 * Collects what to export and starts the run. The six radio buttons stand at the index of their
 * ExportChoice value, which is how choose finds a button and input reads the selection back.
 * optionClicked adjusts the boxes to the selection, both for a user's click and for choose.
 * exportNow asks for the target through the function given to the constructor, then hands the
 * selection, the target and the shared progress display to ExportRun.
 */
#include "veltrane/exchange/DB_Export.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/exchange/ExportRun.h"
#include "veltrane/session/Session.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace exchange {

namespace {

// The Enter key in a date box moves on to the next box.
class EnterMovesOn : public QObject {
 public:
  using QObject::QObject;
  // Sends a Tab to the same box and swallows the Enter. Otherwise the dialog would take Enter as a
  // press of its default button and could start the export while the dates are still being typed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
      }
    }
    return false;
  }
};

QLineEdit* box(QWidget* parent, int maxLength, double left, double top, double width, double height) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(maxLength);
  ui::placeInTwips(edit, left, top, width, height);
  return edit;
}

}  // namespace

DB_Export::DB_Export(session::Session& session, FloppyDrive& drive, ChooseTarget chooseTarget, QWidget* parent)
    : QDialog(parent), mSession(session), mDrive(drive), mChooseTarget(std::move(chooseTarget)) {
  setWindowTitle(QStringLiteral("数据库导出"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  // build must run before the display is created, because BarDisplay keeps the pointer to mBar
  // that build sets.
  build();
  mDisplay = std::make_unique<BarDisplay>(mBar);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

DB_Export::~DB_Export() = default;

void DB_Export::build() {
  setFixedSize(ui::twipsToPixels(5595), ui::twipsToPixels(4020));
  auto* frame = new QGroupBox(QStringLiteral("有效矿权导出选择"), this);
  ui::placeInTwips(frame, 192, 216, 3828, 2955);
  // The index is the ExportChoice value, not the position on screen, so the buttons can be moved
  // but not renumbered. Sharing the frame as parent makes them exclude one another.
  const auto option = [&](int index, const char16_t* caption, double left, double top, double width) {
    mOption[size_t(index)] = new QRadioButton(QString::fromUtf16(caption), frame);
    ui::placeInTwips(mOption[size_t(index)], left, top, width, 300);
    connect(mOption[size_t(index)], &QRadioButton::clicked, this, &DB_Export::optionClicked);
  };
  option(1, u"已登记矿山记录全部导出", 252, 264, 2436);
  option(2, u"按签发机关代码导出", 252, 612, 2040);
  option(0, u"按给定许可证签发日期导出", 240, 984, 2868);
  option(3, u"按所在政区导出", 240, 1770, 1695);
  option(4, u"按许可证号", 240, 2160, 1695);
  option(5, u"全库导出", 240, 2520, 1695);
  mAuthority = box(frame, 6, 2700, 612, 948, 300);
  mDateLabel[0] = new QLabel(QStringLiteral("签发日期"), frame);
  ui::placeInTwips(mDateLabel[0], 324, 1416, 852, 276);
  mDate[0] = box(frame, 10, 1164, 1368, 1092, 300);
  mDateLabel[1] = new QLabel(QStringLiteral("至"), frame);
  ui::placeInTwips(mDateLabel[1], 2340, 1404, 252, 276);
  mDate[1] = box(frame, 10, 2592, 1368, 1068, 300);
  mDistrict = box(frame, 6, 2220, 1800, 1395, 285);
  mLicence = box(frame, 13, 2220, 2160, 1395, 285);
  auto* filter = new EnterMovesOn(this);
  for (QLineEdit* date : mDate) date->installEventFilter(filter);

  auto* note =
      new QLabel(QStringLiteral("说明：本项操作完成对已登记的有效矿权及相关记录（公文、价款、缴费、处罚）等内容，"
                                "以及关联的变更、延续、项目档案记录内容的导出。"),
                 this);
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color: rgb(192,0,0)"));
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ui::placeInTwips(note, 4200, 330, 1200, 3120);
  mBar = new QProgressBar(this);
  mBar->setTextVisible(false);
  ui::placeInTwips(mBar, 180, 3240, 3825, 255);
  mBar->hide();
  auto* run = new QPushButton(QStringLiteral("导出.."), this);
  ui::placeInTwips(run, 3270, 3525, 900, 300);
  connect(run, &QPushButton::clicked, this, &DB_Export::exportNow);
  auto* back = new QPushButton(QStringLiteral("返回"), this);
  ui::placeInTwips(back, 4380, 3525, 900, 300);
  connect(back, &QPushButton::clicked, this, &QDialog::close);

  // These states are set by hand to suit choice 1, because setChecked does not emit clicked and
  // optionClicked therefore does not run during build. The licence box is left enabled.
  for (QWidget* w :
       {static_cast<QWidget*>(mDateLabel[0]), static_cast<QWidget*>(mDateLabel[1]), static_cast<QWidget*>(mDate[0]),
        static_cast<QWidget*>(mDate[1]), static_cast<QWidget*>(mDistrict), static_cast<QWidget*>(mAuthority)})
    w->setEnabled(false);
  mOption[1]->setChecked(true);
  // A register of another structure than the template exports its registered rights only.
  for (QRadioButton* o : mOption) o->setEnabled(mSession.gDBCheckResult == 0);
}

// Choices 4 and 5 return early and leave the boxes as they stand. Choices 1, 2 and 3 clear and
// disable the dates, so that input does not hand over dates from an earlier choice.
void DB_Export::optionClicked() {
  const bool dates = mOption[0]->isChecked();
  if (mOption[4]->isChecked() || mOption[5]->isChecked()) return;
  for (QLabel* label : mDateLabel) label->setEnabled(dates);
  for (QLineEdit* date : mDate) {
    if (!dates) date->clear();
    date->setEnabled(dates);
  }
  if (mOption[2]->isChecked()) {
    mAuthority->setEnabled(true);
    // The box takes six characters, and so does the code filled in. It is written anew each time
    // this choice is clicked, replacing what was typed.
    mAuthority->setText(mSession.gUnitCode.left(6));
  } else if (mOption[1]->isChecked() || dates) {
    mAuthority->setEnabled(false);
  }
  if (mOption[3]->isChecked()) mDistrict->setEnabled(true);
}

// setChecked alone emits no clicked signal, so the boxes are brought into line by an explicit
// call. Call setTexts after this, not before: choosing may clear the dates or overwrite the
// authority.
void DB_Export::choose(ExportChoice choice) {
  mOption[size_t(choice)]->setChecked(true);
  optionClicked();
}

void DB_Export::setTexts(const QString& authority, const QString& firstDate, const QString& lastDate,
                         const QString& district, const QString& licence) {
  mAuthority->setText(authority);
  mDate[0]->setText(firstDate);
  mDate[1]->setText(lastDate);
  mDistrict->setText(district);
  mLicence->setText(licence);
}

// All the texts are passed on as they stand, whether or not their box is enabled; choice tells
// which of them apply.
ExportInput DB_Export::input() const {
  ExportInput in;
  for (size_t i = 0; i < mOption.size(); ++i)
    if (mOption[i]->isChecked()) in.choice = ExportChoice(i);
  in.authority = mAuthority->text();
  in.firstDate = mDate[0]->text();
  in.lastDate = mDate[1]->text();
  in.district = mDistrict->text();
  in.licence = mLicence->text();
  return in;
}

// Cancelling the file question gives false before anything is started.
bool DB_Export::exportNow() {
  const QString target = mChooseTarget(this);
  if (target.isEmpty()) return false;
  // Pending events and the repaint clear the closed file dialog from the screen, since the run
  // itself does not return to the event loop.
  QApplication::processEvents();
  repaint();
  return ExportRun(*mSession.gMainConn, mDrive, *mDisplay, this).run(input(), target);
}

QString DB_Export::askForTarget(QWidget* parent) {
  // An existing file is accepted here without a question about overwriting.
  return ui::askSaveFileName(parent, QStringLiteral("选择导出文件"), QString(),
                             QStringLiteral("MS Access Files(*.mdb)"), QFileDialog::DontConfirmOverwrite);
}

}  // namespace exchange
