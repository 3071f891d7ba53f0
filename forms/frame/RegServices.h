#pragma once
// The windows of other subsystems that the registration screens open. Each is set by the subsystem
// that builds the window; while an entry is empty the command that needs it is shown disabled.

#include "forms/cases/SpatialVerdict.h"
#include "forms/frame/RecordSelection.h"

#include <QString>
#include <QStringList>
#include <functional>

class QListWidget;
namespace coords {
struct CurrentProject;
}
class QWidget;

namespace forms {

/// The page on which the registration print dialog opens.
enum class PrintPage {
  ApprovalPage,   // tab 0, no option ticked (the toolbar's 打印)
  ApprovalTable,  // tab 0, 打印审批责任表 ticked
  Licence         // tab 1, 打印采矿许可证正本 ticked
};

struct RegServices {
  /// The query screen (dataQuery) on a table, modal: the rows chosen, empty when none was chosen.
  std::function<RecordSelection(QWidget* parent, const QString& table)> pickRecords;
  /// Unloads the map window if it is open and shows it again on the current case (frmMap).
  std::function<void(QWidget* parent)> showMap;
  /// Closes the map window when it is open.
  std::function<void()> closeMap;
  /// The district check of a stored case (Check_Project_Bound): its verdict, with the messages the
  /// caller shows (a pass says nothing). When empty, the district is not checked.
  std::function<SpatialVerdict(const QString& table, qint32 sqxh)> checkDistrict;
  /// The overlap check of a stored case on the local register, the case itself left out
  /// (Check_Project_Overlap with the server link left out): Passed when the area overlaps no other,
  /// NotRun with the failure's text when the check could not run. When empty, every case passes.
  std::function<SpatialVerdict(const QString& table, qint32 sqxh)> checkOverlap;
  /// The overlap check made again inside a completion's unit of work, to see whether its verdict still
  /// holds: the same verdict, with nothing written (重叠信息) or drawn. When empty, checkOverlap runs.
  std::function<SpatialVerdict(const QString& table, qint32 sqxh)> recheckOverlap;
  /// The overlap window (frmCdjy01), modal, on a case whose coordinates and extent are loaded.
  std::function<void(QWidget* parent, const coords::CurrentProject& project)> showOverlapWindow;
  /// The registration print dialog (Document_print), modal, on the print case of project (its table
  /// and printSqxh).
  std::function<void(QWidget* parent, PrintPage page, const coords::CurrentProject& project)> printCase;
  /// The delineation print choice (PreArea_Print), modal, on the print case of project (its printSqxh)
  /// with the issue date as typed and the ten values of the approval letter; approvalSheet chooses
  /// 划定矿区范围责任表 first.
  std::function<void(QWidget* parent, const coords::CurrentProject& project, const QString& issueDate,
                     bool approvalSheet, const QStringList& letter)>
      printZone;
  /// The price-payment screen (JK_manager), modal, opened at once on the case of a licence number.
  std::function<void(QWidget* parent, const QString& licence)> priceScreen;
  /// The receipt and notice settings screen (SJ_set), modal, on a licence number.
  std::function<void(QWidget* parent, const QString& licence)> receiptScreen;
  /// The project finder (TABLE_ADD) over a screen's application list, modal: the position chosen in
  /// the list, -1 when the finder closed without a choice.
  std::function<int(QWidget* form, const QListWidget* list)> findProject;
  /// The finish window (wkFin) over a case screen, before a case is completed: true when the clerk
  /// pressed "完成 ". A completion asks it as its finish question, which the case screen's Ask shows
  /// here. When empty, a completion asks nothing more.
  std::function<bool(QWidget* parent)> confirmFinish;
  /// The open-file dialog of 读盘: the chosen path, "" on cancel. When
  /// empty, a plain file dialog with the same filters is used.
  std::function<QString(QWidget* parent)> chooseSubmitFile;
};

}  // namespace forms
