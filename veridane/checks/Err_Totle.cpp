/*
 * Builds the summary once, in the constructor, from what errorSummary returns, and hands it to the
 * shared grid. The window keeps no reference to the list or the catalogue, so later changes to
 * either do not show in it.
 */
#include "veridane/checks/Err_Totle.h"

#include "veridane/checks/CheckList.h"
#include "veridane/checks/ErrorTables.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace veridane::checks {

Err_Totle::Err_Totle(const CheckList& list, const QList<ErrDesc>& catalogue, QWidget* parent)
    : ErrorWindow(QStringLiteral("错误信息汇总"), parent) {
  QList<QStringList> rows;
  // Each summary row becomes eight cells, whose order must match the headings, widths and
  // alignments passed to setTable.
  for (const SummaryRow& row : errorSummary(list, catalogue))
    rows << QStringList{row.code,      row.field,     row.classText, row.description,
                        row.counts[0], row.counts[1], row.counts[2], row.share};
  setTable({"错误编码", "字段名称", "错误分类", "错误描述", "错 误", "警 告", "提 示", "占全部比例"},
           {1000, 1400, 1200, 3300, 800, 800, 800, 800}, {false, true, false, true, false, false, false, false}, rows);
  auto* exportButton = new QPushButton(QStringLiteral("导出Excel..."), this);
  auto* quit = new QPushButton(QStringLiteral("退 出"), this);
  controls()->addStretch();
  controls()->addWidget(exportButton);
  controls()->addWidget(quit);
  // Copied so that the export handler does not need the list after construction.
  const qint16 kind = list.kind();
  connect(exportButton, &QPushButton::clicked, this,
          [this, kind] { exportGrid(QStringLiteral("错误信息汇总表"), kind); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace veridane::checks
