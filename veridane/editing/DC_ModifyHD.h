#pragma once
// The delineation record editor "数据编辑整理": the editor frame configured for a row of 划定矿区范围.
// Pages: 基本数据项 (a paper form with the repair row for an expired or duplicated project), 区域简图
// and 区域坐标.

#include "common/core/db/SchemaNames.h"
#include "veridane/editing/RecordEditor.h"

#include <functional>
#include <memory>

class QLabel;
class QRadioButton;

namespace veridane::checks {
class CheckLookups;
}

namespace veridane::editing {

class EditorSheet;

class DC_ModifyHD : public RecordEditor {
  Q_OBJECT
 public:
  DC_ModifyHD(VeridaneState& state, CheckState& checks, Services& services, checks::CheckList& list,
              LookupsFactory makeLookups, QWidget* parent = nullptr);
  ~DC_ModifyHD() override;

  EditorSheet* sheet() const { return mSheet; }
  QPushButton* deleteButton() const { return mDeleteCmd; }
  QPushButton* runButton() const { return mRunCmd; }
  QLabel* sameLabel() const { return mLabelSame; }

 protected:
  bool readProject(ErrList& errors) override;
  void showProject(const ErrList& errors) override;
  bool checkInput() override;
  bool saveProject() override;
  int showErrorPlace(const ErrDesc& entry) override;
  void printPage(const QString& key) override;
  QString kindText() const override { return schema::kDelineationTable; }
  int helpContext() const override { return 1023; }

 private:
  void buildPages();
  void buildRepairRow();
  void showErrors(const ErrList& errors);
  void acquisitionChosen();
  /// 选择...: the picked licence becomes the related 许可证号, with its 项目档案号 from the register
  /// or else from the archive.
  void pickRelatedLicence();
  /// Delete_Project: the shown row leaves the register, the check list and the editor's list.
  void deleteProject();

  EditorSheet* mSheet = nullptr;
  QRadioButton* mOptionOver[2] = {};
  QPushButton* mRunCmd = nullptr;     // 执行
  QPushButton* mDeleteCmd = nullptr;  // 删除本项目
  QLabel* mLabelSame = nullptr;
};

}  // namespace veridane::editing
