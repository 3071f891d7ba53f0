/*
 * Lists the catalogue with rows numbered from 1 and offers a code search and an export. Fill_List
 * writes one grid row per entry in catalogue order, so the index that search finds in the
 * catalogue is also the grid row to select. The catalogue is held by reference and must outlive
 * the window.
 */
#include "veridane/checks/Err_Show.h"

#include "veridane/checks/ErrorTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace veridane::checks {

Err_Show::Err_Show(const QList<ErrDesc>& catalogue, qint16 kind, QWidget* parent)
    : ErrorWindow(QStringLiteral("错误信息查看"), parent), mCatalogue(catalogue) {
  mCount = new QLabel(QStringLiteral("共记录"), this);
  mSearch = new QLineEdit(this);
  auto* exportButton = new QPushButton(QStringLiteral("导出Excel..."), this);
  auto* quit = new QPushButton(QStringLiteral("退 出"), this);
  controls()->addWidget(mCount);
  controls()->addWidget(new QLabel(QStringLiteral("查找: 错误编码="), this));
  controls()->addWidget(mSearch);
  controls()->addStretch();
  controls()->addWidget(exportButton);
  controls()->addWidget(quit);
  connect(mSearch, &QLineEdit::returnPressed, this, [this] { search(mSearch->text()); });
  connect(exportButton, &QPushButton::clicked, this,
          [this, kind] { exportGrid(QStringLiteral("数据核查错误清单"), kind); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  // Keeps Enter in the search box from also pressing a button, as an auto-default button of a
  // QDialog would be.
  exportButton->setAutoDefault(false);
  quit->setAutoDefault(false);
  // Must follow the creation of mCount, whose text it sets.
  Fill_List();
}

void Err_Show::Fill_List() {
  QList<QStringList> rows;
  for (int k = 0; k < mCatalogue.size(); ++k)
    rows << (QStringList{QString::number(k + 1)} + catalogueRow(mCatalogue[k]));
  setTable(QStringList{QStringLiteral("序号")} + catalogueHeadings(), QList<int>{600} + catalogueWidths(),
           {false, false, true, false, false, true, true, false}, rows);
  mCount->setText(QStringLiteral("共有记录:%1条").arg(rows.size()));
}

void Err_Show::search(const QString& text) {
  QStringList codes;
  // A blank text or one that no code begins with gives -1 and leaves the selection as it was.
  for (const ErrDesc& desc : mCatalogue) codes << desc.code;
  if (const int row = findCodeRow(codes, text); row >= 0) selectRow(row);
}

}  // namespace veridane::checks
