#pragma once
// The district picker of a registration page (TreeView1 beside the button "所在政区>>"): a tree of the
// administrative divisions that drops down at a place the screen gives, writes the code of a clicked
// node into the district box, loads a prefecture's counties on its first opening, closes on a double
// click after a choice and hides when it loses the focus.

#include "forms/pickers/DistrictTree.h"

#include <QTreeWidget>
#include <functional>

class QLineEdit;

namespace forms {

class DistrictPicker : public QTreeWidget {
  Q_OBJECT
 public:
  /// What a click writes into the box.
  enum class Writes {
    Code,         // the six-digit code
    CodeAndNames  // the code, two blanks and the names of the node's levels run together
  };

  /// box: the district box the picker writes; unitCode: the authority text (six-digit code, a blank, the name).
  DistrictPicker(db::Connection& connection, QLineEdit* box, QString unitCode, QWidget* parent);

  void setWrites(Writes writes) { mWrites = writes; }
  void setOptions(const DistrictTreeOptions& options) { mOptions = options; }
  /// Whether a double click closes the tree and reports a choice (the screen's pending mode).
  void setDoubleClickRule(std::function<bool()> rule) { mDoubleClickRule = std::move(rule); }

  /// Fills the tree down to the prefectures (init_tvw1). Counties come on demand.
  void init_tvw1();
  /// Drops the tree down at rect (twips, in the parent's coordinates): in front, visible, focused.
  void dropDownAt(const QRectF& twips);
  /// dropDownAt right under the box: its left edge, as wide as the box plus 50 twips (wider where the
  /// districts' names need it), 2000 twips high, moved left as far as it must to stay inside its page.
  void dropDownUnderBox();

 signals:
  /// A double click chose the district (the screen marks the record edited).
  void chosen();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void expand(QTreeWidgetItem* item);
  void nodeClicked(QTreeWidgetItem* item);
  void nodeDoubleClicked();
  QTreeWidgetItem* addNode(const DistrictNode& node);
  QString pathOf(QTreeWidgetItem* item) const;

  db::Connection& mConnection;
  QLineEdit* mBox;
  QString mUnitCode;
  Writes mWrites = Writes::Code;
  DistrictTreeOptions mOptions;
  std::function<bool()> mDoubleClickRule;
  QHash<QString, QTreeWidgetItem*> mByKey;
};

}  // namespace forms
