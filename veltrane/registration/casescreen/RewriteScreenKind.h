#pragma once
// The description of a kind of case whose completion rewrites its registered right (extension,
// change), which the one rewrite screen (RewriteScreen) and its record (RewriteRecord) are driven by:
// the window, the field table and the page builder, the checks, the columns 调库 copies
// and the approval page's copies, the submission reader, the completion, and the steps in which the
// kinds differ (the split question, the map command, the refusal of unsaved edits). Each kind is one
// table (extent/ExtensionKind, update/ChangeKind).

#include "common/core/ui/Message.h"
#include "forms/cases/SubmitReader.h"
#include "forms/frame/RegScreenConfig.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/caselogic/RewriteCompletion.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <array>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace forms {
class FieldTable;
class RegShell;
}  // namespace forms
namespace db {
class Connection;
}
class QWidget;

namespace registration {

struct RewriteControls;

/// The texts of the boxes that a kind's checks read, taken at one moment; a missing box reads "".
struct RewriteTexts {
  std::array<QString, 21> p1;  // the application page's boxes (p1DATA)
  std::array<QString, 23> sp;  // the approval page's SPdata
  QString kcdm;                // the mineral box
};

/// A column of the registered right that 调库 copies into a box.
struct RightCopy {
  bool approvalPage = false;     // a box of SPdata, else of p1DATA
  int box = 0;                   // its index
  QStringView column;            // the right's column
  const char* format = nullptr;  // a number's printf format (Null: empty); none: the column's text
};

/// What reading a submission file takes from the screen.
struct RewriteFileContext {
  QString useFeeRate;  // yuan per km² and year, as text
  QDate today;
  ui::Ask ask;  // shows the messages
};

struct RewriteScreenKind {
  /// How the approval page's buttons refuse unsaved edits: before every button but 配许可证号
  /// ("请保存当前编辑内容后再操作!"), or at the command (a print "请保存当前编辑内容后再打印!", the
  /// completion "请保存当前编辑内容后再操作!") after the print texts are filled.
  enum class UnsavedGuard { BeforeCommands, AtCommand };
  /// 图查询: the coordinates of the area page drawn on the map, or the application stored as it stands
  /// and the map centred on the right its former licence names.
  enum class MapCommand { ShowArea, CentreOnRight };

  // The window: its case table is the field table's and its caption the table's name.
  QString name = {};  // "变更", "延续": the operation under way, the status texts and the withdrawal's log line
  QString objectName = {};  // the screen's object name
  int formFlag = 0;         // the window's flag among the open case screens
  int helpContext = 0;
  QSizeF windowSize = {};                      // at opening (twips)
  std::vector<forms::RegPageSpec> pages = {};  // the tabs; a check's tab counts them from 1
  bool checkCommand = false;                   // the toolbar offers 检查 (the area against the register)
  bool strictScrollOnResize = false;
  const forms::FieldTable& (*fields)() = nullptr;
  /// Builds the pages into the screen's page widgets (in the order of pages).
  void (*buildPages)(forms::RegShell& shell, std::span<QWidget* const> pages, RewriteControls& c) = nullptr;

  // The record.
  QString p1Array = {};            // the field-table array of p1DATA ("yxDATA", "bgDATA")
  QString methodArray = {};        // the array of the mining-method list; "" for none
  qint16 pendingType = 0;          // 项目类型 of a new application
  bool nullTypeIsPending = false;  // a stored Null 项目类型 reads as pendingType
  int districtBox = 0;             // p1DATA's 所在行政区
  /// p1DATA's 其它主矿种, whose approval-page copy (开采矿种) and unit follow the page; -1: the
  /// fetched right's minerals are held hidden (other_KC) and the copy is set when they are shown.
  int otherMineralsBox = -1;
  std::vector<RightCopy> rightCopies = {};             // 调库's plain copies of the right's columns
  bool fillSetsAcceptance = false;                     // 调库 puts today into 受理日期
  std::vector<std::pair<int, int>> reviewCopies = {};  // SPdata index ← p1DATA index (the approval page's copies)
  std::array<int, 4> areaBoxes{};  // 计 算's p1DATA boxes: 采深上限, 采深下限, 矿区面积, 采矿权使用费

  // The checks before a save (Check01) and before a completion (Check02).
  CheckOutcome (*Check01)(const RewriteTexts& texts, bool rightFound, const QDateTime& now) = nullptr;
  CheckOutcome (*Check02)(const RewriteTexts& texts) = nullptr;

  // The steps.
  bool splitRights = false;           // 调库 may take a split right from the archive (the split question)
  qsizetype viewerLicenceChars = -1;  // 调库's viewer opens on so many characters of the licence (-1: all)
  MapCommand map = MapCommand::ShowArea;
  UnsavedGuard unsavedGuard = UnsavedGuard::BeforeCommands;
  /// Readfile: the submission file read into a new application; every refusal shown.
  forms::SubmitOutcome (*readFile)(db::Connection& connection, const QString& path,
                                   const RewriteFileContext& context) = nullptr;

  // The completion (办理完成): a kind with splits finds a split right in the archive too.
  QList<forms::RewriteColumn> rewrite = {};  // the register's columns written from the case row
  qint16 completedType = 0;                  // the case row's 项目类型 afterwards
  bool spatialChecks = false;                // the district and overlap checks before the questions
};

/// The completion's kind of a rewrite kind: its case table, columns and completed type, the split
/// rights, the checks, "【mine】<name>申请登记办理完成!" and "<name>表单中存在非法数据!" naming the box
/// of its field table.
RewriteCaseKind completionKind(const RewriteScreenKind& kind);

// What every rewrite kind's table starts from: the holder of the right (申请人, 电话, 地址, 邮编,
// 矿山名称 in the holder boxes), the mine and the former licence.

/// 调库's copies of the holder's columns into the holder boxes, then the kind's own.
std::vector<RightCopy> holderCopiesThen(std::initializer_list<RightCopy> own);
/// The approval page's copies of the holder (采矿权人, 地址, 矿山名称), then the kind's own.
std::vector<std::pair<int, int>> holderReviewCopiesThen(std::initializer_list<std::pair<int, int>> own);
/// Before a completion, the first of 申请人, 矿山名称 and 原许可证号 that is blank: "[<box>]栏必须填写!"
/// (the box named as array's row of the field table names it), on the first page with the box
/// focused; passes when all three are filled.
CheckOutcome holderRequired(const RewriteTexts& texts, const forms::FieldTable& fields, const QString& array,
                            int firstTab);

}  // namespace registration
