/*
 * Shows the attributes suggested for an ODBC driver in an editable two-column table and hands back
 * what the user left there. The constructor fills the table, and the caller reads attributes()
 * once the dialog is accepted; the dialog itself registers nothing.
 */
#include "forms/shell/DsnAttributes.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace forms {

DsnAttributes::DsnAttributes(const QString& dataSource, const QString& driver, QWidget* parent)
    : QDialog(parent), mTable(new QTableWidget(this)) {
  setWindowTitle(QStringLiteral("数据源设置"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  const OdbcAttributes suggested = suggestedOdbcAttributes(driver);
  mTable->setColumnCount(2);
  mTable->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
  // One row more than suggested: 3 suggestions give 4 rows. The extra row gets no items, so
  // attributes() has to expect null cells.
  mTable->setRowCount(int(suggested.size()) + 1);
  for (int row = 0; row < suggested.size(); ++row) {
    mTable->setItem(row, 0, new QTableWidgetItem(suggested[row].first));
    mTable->setItem(row, 1, new QTableWidgetItem(suggested[row].second));
  }
  mTable->horizontalHeader()->setStretchLastSection(true);
  mTable->verticalHeader()->hide();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("数据源名(DSN): ") + dataSource, this));
  layout->addWidget(new QLabel(QStringLiteral("数据驱动程序(Driver): ") + driver, this));
  layout->addWidget(mTable);
  layout->addWidget(buttons);
  resize(420, 300);
}

// The order of the rows is kept and a repeated name is not merged. Clearing a name drops its
// attribute.
OdbcAttributes DsnAttributes::attributes() const {
  OdbcAttributes out;
  for (int row = 0; row < mTable->rowCount(); ++row) {
    const QTableWidgetItem* key = mTable->item(row, 0);
    const QTableWidgetItem* value = mTable->item(row, 1);
    if (!key || key->text().trimmed().isEmpty()) continue;
    // Names are trimmed but values are passed on as typed, since blanks may belong to a value. A
    // cell never filled in gives an empty value.
    out.append({key->text().trimmed(), value ? value->text() : QString()});
  }
  return out;
}

}  // namespace forms
