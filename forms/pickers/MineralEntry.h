#pragma once
// The mineral entry of a registration page: the box KCDM (a mineral code, or code, blank and name),
// its drop-down button KCDMcom that opens the tree TreeView2 of categories and minerals, and the
// name list List1 that opens while a part of a mineral's name is typed. A mineral chosen in the tree
// also sets the unit labels of the design scale and the reserves from the mineral's design-scale unit.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"

#include <QComboBox>
#include <QObject>
#include <QRectF>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace forms {

/// A combo box used only for its drop-down arrow: opening it reports dropDown() instead of a list.
class DropButton : public QComboBox {
  Q_OBJECT
 public:
  explicit DropButton(QWidget* parent = nullptr) : QComboBox(parent) {}
  void showPopup() override { emit dropDown(); }
 signals:
  void dropDown();
};

class MineralEntry : public QObject {
  Q_OBJECT
 public:
  /// Places the box at box and the drop button at button (twips, in the page's coordinates); the name
  /// list opens below the box. cache: the mineral codes read at login, read on every search.
  MineralEntry(db::Connection& connection, const std::vector<glossary::MineralCode>& cache, QWidget* page,
               const QRectF& box, const QRectF& button);

  QLineEdit* box() const { return mBox; }
  DropButton* dropButton() const { return mButton; }
  QListWidget* nameList() const { return mList; }
  QTreeWidget* tree() const { return mTree; }

  /// The unit labels a tree choice sets: designScale (the unit of the design scale) takes the
  /// design-scale unit; reserves (the unit of the reserves, may be null) takes that unit without its last two
  /// characters when it has at least three.
  void setUnitLabels(QLabel* designScale, QLabel* reserves);
  /// Places the hidden tree (twips).
  void placeTree(const QRectF& twips);
  /// Places the tree under the box's caption: as wide as the caption and the box, its top 10 twips
  /// below the caption, its right edge at the drop button's; height in twips.
  void placeTreeUnder(const QWidget* caption, double height);
  /// Fills the tree (init_tvw2).
  void init_tvw2(const QString& keySeparator = QStringLiteral(" "));

 signals:
  /// A mineral was chosen by a double click in the tree (the screen marks the record edited).
  void chosen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void boxChanged();
  void listClicked();
  void openTree();
  void nodeClicked(QTreeWidgetItem* item);
  void nodeDoubleClicked();

  db::Connection& mConnection;
  const std::vector<glossary::MineralCode>& mCache;
  QLineEdit* mBox;
  DropButton* mButton;
  QListWidget* mList;
  QTreeWidget* mTree;
  QLabel* mDesignScaleUnit = nullptr;
  QLabel* mReservesUnit = nullptr;
};

}  // namespace forms
