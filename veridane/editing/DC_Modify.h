#pragma once
// The mining-right record editor "数据编辑整理": the editor frame configured for a row of
// 采矿申请登记 (登记矿权) or 项目档案 (失效矿权) with its related change, extension and transfer
// rows. Pages: 基本数据项 and 其他数据项 (paper forms), 关联数据项 (clean-up panels), 区域简图
// (depth, extent and sketch) and 区域坐标 (the coordinate grid).

#include "veridane/editing/RecordEditor.h"

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Recordset;
}
namespace veridane::checks {
class CheckLookups;
}

namespace veridane::editing {

class CleanUpPage;
class ModifyMineralPicker;
class EditorSheet;

class DC_Modify : public RecordEditor {
  Q_OBJECT
 public:
  /// makeLookups builds the lookups of the record checks (the check list's).
  DC_Modify(VeridaneState& state, CheckState& checks, Services& services, checks::CheckList& list,
            LookupsFactory makeLookups, QWidget* parent = nullptr);
  ~DC_Modify() override;

  /// The working table: 采矿申请登记 for 登记矿权, 项目档案 otherwise.
  QString table() const;
  CleanUpPage* cleanUp() const { return mCleanUp; }
  EditorSheet* sheet(int i) const { return mSheets[i]; }
  int kind() const { return mRegKind; }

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
  void showRelated();
  void enableFamily(const QString& array, bool enabled);
  bool showChangeOrExtension(const QString& licence);
  void fillRelatedGrid(const db::Recordset& rows);
  void showTransfer(const QString& licence);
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
  void mineralPicked(const QString& text);
  void acquisitionChosen();
  /// 调库: the picked licence becomes the former licence, with its validity from the working table.
  void fetchFormerLicence();
  void closePopups() override;
  void traceProject() override;

  EditorSheet* mSheets[2] = {};
  CleanUpPage* mCleanUp = nullptr;
  QPushButton* mFetch = nullptr;        // 调库
  QPushButton* mRecalculate = nullptr;  // 重新计算 of the extent
  ModifyMineralPicker* mMineralPicker = nullptr;
  std::optional<db::Record> mRelatedRow;   // the change or extension row
  std::optional<db::Record> mTransferRow;  // the transfer row whose 原许可证号 is the licence
  int mRegKind = 0;
};

}  // namespace veridane::editing
