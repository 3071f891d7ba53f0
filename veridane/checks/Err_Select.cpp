/*
 * Shows the catalogue in a grid with the tick in column 0 and the code in column 1, and lets
 * presets and clicks change the ticks. The grid text itself stores the ticks; tickedCount and
 * confirm read them back from there. Fill_List reads the caller's enabled text and only a
 * successful confirm writes it, so giving up leaves it unchanged. The catalogue, the enabled text
 * and the result byte are held by reference and must outlive the window.
 */
#include "veridane/checks/Err_Select.h"

#include "common/core/ui/MessageService.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/ErrorTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace veridane::checks {

Err_Select::Err_Select(const QList<ErrDesc>& catalogue, QString& enabled, quint8& dlgResult, QWidget* parent)
    : ErrorWindow(QStringLiteral("核查字段选择"), parent),
      mCatalogue(catalogue),
      mEnabled(enabled),
      mDlgResult(dlgResult) {
  const char* presets[] = {"全 选", "全不选", "还 原", "3.0专有"};
  // Puts "3.0专有" first in the row while each button keeps its own preset number. The handler
  // captures i by value because it changes with each pass.
  for (int i : {3, 0, 1, 2}) {
    auto* button = new QPushButton(QString::fromUtf8(presets[i]), this);
    // QDialog makes its push buttons auto-default, so Enter in the search box would otherwise
    // press one as well.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, i] { preset(i); });
    controls()->addWidget(button);
  }
  controls()->addWidget(new QLabel(QStringLiteral("定位(错误编码)"), this));
  mSearch = new QLineEdit(this);
  controls()->addWidget(mSearch);
  connect(mSearch, &QLineEdit::returnPressed, this, [this] {
    QStringList codes;
    for (int r = 0; r < grid()->rowCount(); ++r) codes << grid()->item(r, 1)->text();
    if (const int row = findCodeRow(codes, mSearch->text()); row >= 0) selectRow(row);
  });
  mCount = new QLabel(QStringLiteral("共记录"), this);
  controls()->addStretch();
  controls()->addWidget(mCount);
  auto* ok = new QPushButton(QStringLiteral("确 定"), this);
  auto* cancel = new QPushButton(QStringLiteral("放 弃"), this);
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  controls()->addWidget(ok);
  controls()->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid(), &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == 0) toggle(row, row);
  });
  // Comes last because filling ends in recount, which writes to mCount.
  Fill_List();
}

void Err_Select::Fill_List() {
  QList<QStringList> rows;
  for (const ErrDesc& desc : mCatalogue)
    rows << (QStringList{mEnabled.contains(desc.code + u',') ? CheckList::kTick : QString()} + catalogueRow(desc));
  setTable(QStringList{QStringLiteral("检查")} + catalogueHeadings(), QList<int>{600} + catalogueWidths(),
           {false, false, true, false, false, true, true, false}, rows);
  recount();
}

void Err_Select::setTick(int row, bool on) {
  grid()->item(row, 0)->setText(on ? CheckList::kTick : QString());
}

void Err_Select::preset(int button) {
  // Refills from the enabled text, which still holds the choice the window opened with, since the
  // ticks reach it only through confirm.
  if (button == 2) {
    Fill_List();
    return;
  }
  for (int r = 0; r < grid()->rowCount(); ++r)
    setTick(r, button == 0 || (button == 3 && kVersion3Codes.contains(grid()->item(r, 1)->text())));
  recount();
}

void Err_Select::toggle(int first, int last) {
  // Accepts the two rows in either order; equal rows, as a click passes them, turn over a single
  // tick.
  for (int r = std::min(first, last); r <= std::max(first, last); ++r)
    setTick(r, grid()->item(r, 0)->text() != CheckList::kTick);
  recount();
}

int Err_Select::tickedCount() const {
  int n = 0;
  for (int r = 0; r < grid()->rowCount(); ++r)
    if (grid()->item(r, 0)->text() == CheckList::kTick) ++n;
  return n;
}

void Err_Select::recount() {
  mCount->setText(QStringLiteral("总数:%1个  选择:%2个").arg(grid()->rowCount()).arg(tickedCount()));
}

bool Err_Select::confirm() {
  if (tickedCount() == 0) {
    ui::notify(this, QStringLiteral("至少选择一条检查内容..."), ui::MsgIcon::Warning, QStringLiteral("提示"));
    return false;
  }
  QStringList codes;
  QList<bool> ticked;
  for (int r = 0; r < grid()->rowCount(); ++r) {
    codes << grid()->item(r, 1)->text();
    ticked << (grid()->item(r, 0)->text() == CheckList::kTick);
  }
  // Replaces the whole text, in grid order, so an enabled code that has no catalogue row drops
  // out.
  mEnabled = enabledCodes(codes, ticked);
  mDlgResult = 1;
  return true;
}

}  // namespace veridane::checks
