#pragma once
// The mining-right record editor "数据编辑整理": the editor frame configured for a row of
// 采矿申请登记 (登记矿权) or 项目档案 (失效矿权) with its related change, extension and transfer
// rows. Pages: 基本数据项 and 其他数据项 (paper forms), 关联数据项 (clean-up panels), 区域简图
// (depth, extent and sketch) and 区域坐标 (the coordinate grid).

#include "common/core/db/Record.h"
#include "veridane/editing/AreaSketch.h"
#include "veridane/editing/RecordEditor.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class AreaFlexGrid;
class AreaSketchPage;
class FieldTable;
class QComboBox;
class QPushButton;

namespace checks {
class CheckLookups;
}

namespace editing {

class CleanUpPage;
class EditorSheet;

class DC_Modify : public RecordEditor {
  Q_OBJECT
 public:
  using LookupsFactory = std::function<std::unique_ptr<checks::CheckLookups>()>;
  /// makeLookups builds the lookups of the record checks (the check list's).
  DC_Modify(VeridaneState& state, CheckState& checks, checks::CheckList& list, LookupsFactory makeLookups,
            QWidget* parent = nullptr);
  ~DC_Modify() override;

  /// The working table: 采矿申请登记 for 登记矿权, 项目档案 otherwise.
  QString table() const;
  /// A box by its array and index (KnTxT, KnCOM, KBTxT, KCTxT, KCCOM, CheckChange); nullptr if none.
  QWidget* box(const QString& array, int index) const;
  AreaFlexGrid* grid() const { return mGrid; }
  CleanUpPage* cleanUp() const { return mCleanUp; }
  EditorSheet* sheet(int i) const { return mSheets[i]; }
  QPushButton* overlapButton() const { return mOverlapCmd; }
  /// The sketch page, printed as page 3.
  AreaSketchPage* sketchPage() const { return mSketch; }
  int kind() const { return mRegKind; }
  /// The row shown last.
  const db::Record& record() const { return mRecord; }

 protected:
  bool readProject(ErrList& errors) override;
  void showProject(const ErrList& errors) override;
  bool checkInput() override;
  bool saveProject() override;
  int showErrorPlace(const ErrDesc& entry) override;
  void printPage(const QString& key) override;
  QString kindText() const override;
  int helpContext() const override { return 1023; }

 private:
  void buildPages();
  void Init_Controls();
  void showErrors(const ErrList& errors);
  void showCombos();
  void showTexts();
  void showRelated();
  void showArchiveAndExpiry();
  void markTexts(const QString& family, const std::optional<db::Record>& row, const QString& rowTable);
  QString relatedTable() const;
  void resolveDuplicate();
  void archiveExpired();
  void archiveNoEdited();
  void changeArchiveNo();
  void deleteRelated();
  void relatedClicked(int row);
  void recalculateExtent();

  LookupsFactory mMakeLookups;
  std::unique_ptr<FieldTable> mFields;
  QHash<QString, QWidget*> mBoxes;
  EditorSheet* mSheets[2] = {};
  CleanUpPage* mCleanUp = nullptr;
  AreaSketchPage* mSketch = nullptr;
  AreaFlexGrid* mGrid = nullptr;
  QComboBox* mAreaCom = nullptr;
  QPushButton* mOverlapCmd = nullptr;
  SketchOptions& mSketchOptions;
  db::Record mRecord;
  std::optional<db::Record> mRelatedRow;   // the change or extension row
  std::optional<db::Record> mTransferRow;  // the transfer row whose 原许可证号 is the licence
  int mRegKind = 0;
  QList<OverlapItem> mOverlaps;
};

/// The sketch options both editors share for the life of the process.
SketchOptions& editorSketchOptions();

}  // namespace editing
