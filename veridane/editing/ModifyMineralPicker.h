#pragma once
// The mineral pickers of the record editor's combo 开采主矿种: the drop-down arrow opens the tree of
// mineral categories and minerals (TreeView2) instead of a list, and a typed part of a name opens the
// list of matching cached minerals (List1). Either pick leaves the code, a blank and the name as the
// combo's only entry.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"

#include <QObject>
#include <QRectF>
#include <vector>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace veridane::editing {

class ModifyMineralPicker : public QObject {
  Q_OBJECT
 public:
  /// tree and list: where the two hidden pop-ups open (twips, in the page that holds the combo).
  ModifyMineralPicker(db::Connection* connection, const std::vector<glossary::MineralCode>& cache, QComboBox* combo,
                      const QRectF& tree, const QRectF& list);

  QTreeWidget* tree() const { return mTree; }
  QListWidget* nameList() const { return mList; }
  /// Hides both pop-ups (every toolbar button does this first).
  void hidePopups();

 signals:
  /// A mineral node was clicked in the tree; text is the node's code, blank and name.
  void mineralPicked(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillTree();
  void openTree();
  void typed(const QString& text);
  void listChosen();
  void nodeClicked(QTreeWidgetItem* item);
  void nodeDoubleClicked();
  void putMineral(const QString& text);

  db::Connection* mConnection;
  const std::vector<glossary::MineralCode>& mCache;
  QComboBox* mCombo;
  QTreeWidget* mTree;
  QListWidget* mList;
};

}  // namespace veridane::editing
