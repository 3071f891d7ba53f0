/*
 * Runs a modal dialog that lists the cases of one table, lets the user narrow the list, tick rows,
 * export or print them, and returns the ticked records. The first listing starts when the dialog
 * is shown; later ones come from the condition builder, and both go through RunQuery, which
 * refills the shared mTable and then refreshes the grid drawn from it. Export, printing and the
 * final choice all work on that same table. The connection in the environment must be set, as it
 * is used without a test.
 */
#include "veltrane/query/dataQuery.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/query/FileOutput.h"
#include "veltrane/query/GridPrinting.h"
#include "veltrane/query/ResultGrid.h"
#include "veltrane/query/sql_exp.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace query {

namespace {
constexpr int kMostChosen = 20;
}

dataQuery::dataQuery(const QueryEnvironment& environment, const QString& table, QWidget* parent)
    : QDialog(parent), mEnvironment(environment), mQueryTable(table) {
  // When the caller passes no flags the dialog's own are used, so later code can dereference the
  // pointer without a test.
  if (!mEnvironment.flags) mEnvironment.flags = &mOwnFlags;
  setWindowTitle(QStringLiteral("查询浏览"));
  resize(ui::twipsToPixels(7170), ui::twipsToPixels(4545));
  mGrid = new ResultGrid(mTable, {QStringLiteral("升序排序"), QStringLiteral("降序排序")}, this);
  mTable.reset({});
  const QStringList captions = {"查询条件", "文件输出", "选定退出", "放弃退出", "打印输出"};
  for (int i = 0; i < 5; ++i) mButtons[i] = new QPushButton(captions[i], this);
  mTicked = new QLabel(QStringLiteral("选中记录数:"), this);
  mCount = new QLabel(this);
  mCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mProgress = new QProgressBar(this);
  mProgress->hide();
  // The print handler dereferences the printer, so its button stays disabled when there is none.
  mButtons[4]->setEnabled(mEnvironment.printer != nullptr);
  connect(mButtons[0], &QPushButton::clicked, this, &dataQuery::queryCondition);
  connect(mButtons[1], &QPushButton::clicked, this, &dataQuery::fileOutput);
  connect(mButtons[2], &QPushButton::clicked, this, &dataQuery::chooseAndExit);
  connect(mButtons[3], &QPushButton::clicked, this, &QDialog::reject);
  connect(mButtons[4], &QPushButton::clicked, this, [this] {
    printGrid(this, *mEnvironment.printer, mEnvironment.paperManual, mTable, {mQueryTable, mQueryTable, false});
    mGrid->refresh();
  });
  connect(mGrid, &ResultGrid::ticksChanged, this, &dataQuery::updateTickCount);
}

forms::RecordSelection dataQuery::pick(const QueryEnvironment& environment, const QString& table, QWidget* parent) {
  dataQuery picker(environment, table, parent);
  // exec blocks until the dialog closes; the selection is read while the local dialog still
  // exists. It is filled only by chooseAndExit, so leaving any other way returns it as it was
  // initialised.
  picker.exec();
  return picker.selection();
}

void dataQuery::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  firstListing();
}

void dataQuery::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Below 6000 by 4000 twips the layout stops shrinking, which keeps the widths and heights
  // computed from these values positive.
  const double width = std::max(6000.0, ui::pixelsToTwips(this->width(), this));
  const double height = std::max(4000.0, ui::pixelsToTwips(this->height(), this));
  ui::placeInTwips(mGrid, 300, 650, width - 600, height - 1300);
  // The grid's top plus its height plus a gap of 200. At a height of 4545 the grid is 3245 high
  // and this row starts at 4095.
  const double bottom = 650 + height - 1300 + 200;
  ui::placeInTwips(mProgress, 1800, bottom, width - 4000, 250);
  ui::placeInTwips(mTicked, 300, bottom, 1800, 250);
  ui::placeInTwips(mCount, width - 2200, bottom, 2000, 250);
  for (int i = 0; i < 5; ++i) {
    const int order[] = {0, 1, 4, 2, 3};  // 查询条件, 文件输出, 打印输出, 选定退出, 放弃退出
    // The order array turns a place on screen into a button index: the third place, i = 2, shows
    // mButtons[4] at 2600 twips.
    ui::placeInTwips(mButtons[order[i]], 300 + 1150 * i, 150, 1050, 380);
  }
}

void dataQuery::firstListing() {
  if (mListed) return;
  // Set before the query runs, because RunQuery processes events and another show event could
  // arrive meanwhile; showing the dialog again does not list again either.
  mListed = true;
  const QString fields =
      defaultFieldList(db::columnInfos(*mEnvironment.connection, mQueryTable), mQueryTable, *mEnvironment.flags);
  if (!RunQuery(fields, {}))
    ui::notify(this, QStringLiteral("查询操作发生未知错误..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
}

bool dataQuery::RunQuery(const QString& fields, const QString& condition) {
  mProgress->setMinimum(1);
  mProgress->show();
  const db::DbResult listed = listCompletedCases(*mEnvironment.connection, mQueryTable, fields, condition,
                                                 mEnvironment.caches, mTable, [this](int row, int count) {
                                                   mProgress->setMaximum(count + 1);
                                                   mProgress->setValue(row);
                                                   // Events are processed only for the early rows, so
                                                   // the window can paint while the listing starts
                                                   // without paying for this on every row.
                                                   if (row <= 13) QApplication::processEvents();
                                                 });
  mGrid->refresh();
  // Row 0 is not a record, so the count is one less than the rows. The grid and count are updated
  // even when the listing failed.
  mCount->setText(QStringLiteral("记录数:") + QString::number(mTable.rows() - 1));
  mProgress->hide();
  return listed.ok;
}

void dataQuery::queryCondition() {
  // A builder supplied by the environment takes precedence over the standard dialog.
  const std::optional<BuiltQuery> built = mEnvironment.buildCondition
                                              ? mEnvironment.buildCondition(this, mQueryTable)
                                              : sql_exp::build(*mEnvironment.connection, mQueryTable,
                                                               *mEnvironment.flags, this, mEnvironment.caches.minerals);
  // Paints the window at once, before a listing that may take a while.
  repaint();
  // Without a built query the present listing and its ticks stay as they are.
  if (!built) return;
  RunQuery(built->fields, built->condition);
  mTicked->setText(QStringLiteral("选中记录数: 0"));
}

void dataQuery::fileOutput() {
  OutputChoice choice;
  if (mQueryTable == schema::kRegisterTable) choice = {true, true};
  if (mQueryTable == schema::kDelineationTable) choice = {true, false};
  const auto status = [this](const QString& text) {
    mTicked->setText(text);
    // setText only schedules a paint, and the output runs inside this click handler, so the label
    // is painted directly to show progress.
    mTicked->repaint();
  };
  // The namespace must be written out, since the member of the same name hides the free function.
  query::fileOutput(this, mEnvironment, *mEnvironment.connection, mTable, {mQueryTable, true, choice, false, status});
}

void dataQuery::chooseAndExit() {
  const QList<qint32> serials = mTable.tickedSerials(kMostChosen);
  if (!serials.isEmpty()) {
    mSelection = forms::RecordSelection::bySerials(serials, mQueryTable);
    accept();
    return;
  }
  // With nothing ticked, yes closes the dialog as rejected and no leaves it open for ticking.
  if (ui::askYesNo(this, QStringLiteral("没有记录被选定! 是否退出?"), QStringLiteral("警告"), ui::MsgAnswer::Yes,
                   ui::MsgIcon::Warning))
    reject();
}

void dataQuery::updateTickCount() {
  mTicked->setText(QStringLiteral("选中记录数:") + QString::number(mTable.tickedRows().size()));
}

}  // namespace query
