#pragma once
// The mineral help of the query windows' value list (Combo5) while the field is 开采主矿种: the
// name-search list List2, which opens while part of a mineral's name is typed, and the mineral tree
// TreeView2 of categories and minerals, which opens when the value list drops down.

#include "common/core/helpers/Glossary.h"

#include <QComboBox>
#include <QObject>

class QListWidget;
class QTreeWidget;

namespace db {
class Connection;
}

namespace query {

/// The value list: reports its drop-down before the list opens.
class ValueListBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ValueListBox(QWidget* parent = nullptr) : QComboBox(parent) { setEditable(true); }
  void showPopup() override {
    emit droppingDown();
    QComboBox::showPopup();
  }
 signals:
  void droppingDown();
};

class MineralValueList : public QObject {
  Q_OBJECT
 public:
  /// The list and the tree are made as hidden children of host; the tree is read from connection.
  MineralValueList(ValueListBox& values, QWidget* host, db::Connection& connection,
                   const std::vector<glossary::MineralCode>* cache);

  QListWidget* List2() const { return mNames; }
  QTreeWidget* TreeView2() const { return mTree; }
  /// Whether the field box shows 开采主矿种 (the tree opens only then).
  void setMineralField(bool mineral) { mMineralField = mineral; }

 private:
  void search(const QString& text);

  ValueListBox& mValues;
  const std::vector<glossary::MineralCode>* mCache;
  QListWidget* mNames;
  QTreeWidget* mTree;
  bool mMineralField = false;
};

}  // namespace query
