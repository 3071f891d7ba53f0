/*
 * Shows the layers of a compound map as table rows and writes the edited display settings back.
 * The constructor copies each layer's configuration into mConfigs and its visible part into the
 * table. Nothing reaches the map until the accept button runs commit, which sends what edited()
 * reads from the table; cancelling drops the changes.
 */
#include "veltrane/map/LayerDisplayDialog.h"

#include "mapengine/CompoundMap.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mapwindow {

namespace {

// The values are the table's column indexes and Columns, being last, is their count, so a new
// column goes before it and needs its header label at the same position.
enum Column { Name, Visible, MinScale, MaxScale, Line, Fill, Width, Columns };

QTableWidgetItem* colourItem(const QColor& colour) {
  auto* item = new QTableWidgetItem;
  item->setBackground(colour);
  // The colour is kept twice: the background is what the user sees, the user role is what edited()
  // reads back. The flags leave out editing, so a double click opens no text editor on the cell.
  item->setData(Qt::UserRole, colour);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

LayerDisplayDialog::LayerDisplayDialog(mapengine::CompoundMap& map, QWidget* parent) : QDialog(parent), mMap(map) {
  setObjectName(QStringLiteral("LayerDisplayDialog"));
  setWindowTitle(QStringLiteral("图层显示配置"));
  auto* layout = new QVBoxLayout(this);
  mTable = new QTableWidget(this);
  mTable->setColumnCount(Columns);
  mTable->setHorizontalHeaderLabels({QStringLiteral("图层"), QStringLiteral("显示"), QStringLiteral("最小比例"),
                                     QStringLiteral("最大比例"), QStringLiteral("线色"), QStringLiteral("填充色"),
                                     QStringLiteral("线宽")});
  mTable->verticalHeader()->hide();
  for (int position = 0; position < map.count(); ++position) {
    const std::optional<mapengine::LayerConfig> config = map.at(position);
    if (!config) continue;
    // The configuration and its row are added together, so row r always belongs to mConfigs[r],
    // even where map positions are skipped: if position 1 has no configuration, position 2 becomes
    // row 1.
    mConfigs.push_back(*config);
    const int row = mTable->rowCount();
    mTable->insertRow(row);
    auto* name = new QTableWidgetItem(config->name);
    name->setFlags(Qt::ItemIsEnabled);
    mTable->setItem(row, Name, name);
    auto* visible = new QTableWidgetItem;
    visible->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    visible->setCheckState(config->visible ? Qt::Checked : Qt::Unchecked);
    mTable->setItem(row, Visible, visible);
    // The fixed format writes a scale of 1000000 in full; the default format would show 1e+06.
    mTable->setItem(row, MinScale, new QTableWidgetItem(QString::number(config->minScale, 'f', 0)));
    mTable->setItem(row, MaxScale, new QTableWidgetItem(QString::number(config->maxScale, 'f', 0)));
    mTable->setItem(row, Line, colourItem(config->style.lineColour));
    mTable->setItem(row, Fill, colourItem(config->style.fillColour));
    mTable->setItem(row, Width, new QTableWidgetItem(QString::number(config->style.lineWidth)));
  }
  mTable->resizeColumnsToContents();
  layout->addWidget(mTable);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // The map is updated before the dialog is accepted, so whoever waits for the result finds the
    // new settings in place.
    commit();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(mTable, &QTableWidget::cellDoubleClicked, this, &LayerDisplayDialog::chooseColour);
  resize(640, 420);
}

void LayerDisplayDialog::chooseColour(int row, int column) {
  if (column != Line && column != Fill) return;
  QTableWidgetItem* item = mTable->item(row, column);
  const QColor colour = QColorDialog::getColor(item->data(Qt::UserRole).value<QColor>(), this);
  // A cancelled colour dialog returns an invalid colour, and the cell then keeps its old one.
  if (colour.isValid()) {
    item->setBackground(colour);
    item->setData(Qt::UserRole, colour);
  }
}

std::vector<mapengine::LayerConfig> LayerDisplayDialog::edited() const {
  // Work starts from the stored configurations, so settings without a column pass through
  // unchanged.
  std::vector<mapengine::LayerConfig> configs = mConfigs;
  // Rows and configurations are matched by index alone; letting the user sort the table would give
  // settings to the wrong layers.
  for (int row = 0; row < int(configs.size()); ++row) {
    mapengine::LayerConfig& config = configs[size_t(row)];
    config.visible = mTable->item(row, Visible)->checkState() == Qt::Checked;
    bool ok = false;
    // Text that is no number or is negative is dropped without a message and the stored value
    // stays: "abc" and -5 change nothing, while 0 is accepted. The other scale and the line width
    // follow the same rule.
    if (const double v = mTable->item(row, MinScale)->text().toDouble(&ok); ok && v >= 0) config.minScale = v;
    if (const double v = mTable->item(row, MaxScale)->text().toDouble(&ok); ok && v >= 0) config.maxScale = v;
    config.style.lineColour = mTable->item(row, Line)->data(Qt::UserRole).value<QColor>();
    config.style.fillColour = mTable->item(row, Fill)->data(Qt::UserRole).value<QColor>();
    if (const double v = mTable->item(row, Width)->text().toDouble(&ok); ok && v >= 0) config.style.lineWidth = v;
  }
  return configs;
}

void LayerDisplayDialog::commit() {
  // Every listed layer is sent to the map, whether or not it was changed.
  for (const mapengine::LayerConfig& config : edited()) mMap.update(config);
}

}  // namespace mapwindow
