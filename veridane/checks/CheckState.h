#pragma once
// The state of the data checks: the three parameter sets of the tool's work contexts, the error
// catalogue with the enabled codes, and the connection to the working copy of the parameter
// database. The program's session owns it; tests make their own.

#include "common/core/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <memory>

namespace veridane {

/// One parameter set (a row of 核查参数表) in memory.
struct CheckPara {
  qint16 registerKind = 0;  // 核对矿权性质: 1 登记矿权 (采矿申请登记), 0 失效矿权 (项目档案), 2 划定矿区范围
  bool includeCompleted = false;  // 包含办理项目
  bool includeAccepted = false;   // 包含受理项目
  bool latestOnly = false;        // 显示最新矿权
  QString filterItem;             // 筛选数据项
  QString filterRelation;         // 筛选关系符
  QString filterValue1;           // 筛选数值1
  QString filterValue2;           // 筛选数值2
  bool ownAuthorityOnly = false;  // 仅本级
  qint16 colourMode = 0;          // 颜色属性: 0 none, 1 by check mark, 2 by expiry state
  qint16 outputPage = 0;          // 输出页面: 1 A4 landscape, 2 A3 landscape
  qint16 cutOffMode = 0;          // 截止日期方式: 1 today, 2 the stored 统计截止日期
  QDate cutOffDate;               // 统计截止日期
  bool includeChecked = false;    // 包含已检项目
  QString mineralText;  // 筛选矿种文本, in memory only: the last text typed in the filter's mineral input
  QString addressText;  // 筛选地址文本, in memory only: the last text typed in the filter's address input
};

/// One row of the error catalogue (数据错误描述).
struct ErrDesc {
  bool enabled = true;
  QString code;         // 错误编码, four digits
  QString field;        // 字段名称
  qint16 errClass = 0;  // 错误分类
  qint16 errType = 0;   // 错误类型
  QString description;  // 错误描述
  QString fix;          // 修改方案
  bool batch = true;    // 批处理标识: true unless the column holds 0
  QString batchText;    // 批处理说明
};

/// One entry of the overlap list.
struct OverlapItem {
  QString Source;  // the table; external records carry 【外接采矿权】 or 【外接探矿权】
  QString Area;    // 区域坐标 without line breaks
  QString Name;
  QString Licence;
  QString SerialNo;
  quint32 Colour = 0;    // RGB value: 255 red for the checked project, 8388608 dark blue otherwise
  bool Numbered = true;  // point numbers before each pair (false: the older layout)
  double DepthTop = 0;
  double DepthBottom = 0;
};

struct CheckState {
  /// Elements 1 to 3 hold the parameter sets of 参数类型 1 to 3; element 0 is unused.
  std::array<CheckPara, 4> gCheckPara;
  /// The catalogue in the order "错误编码, 字段名称"; its size is the error count.
  QList<ErrDesc> gErrCatalog;
  /// The codes the record checks test, each followed by ","; every catalogue code after the load.
  QString gErrEnabled;
  /// The working copy 数据核查参数.mdb; open from the load to the close of the main window.
  std::unique_ptr<db::Connection> gParaConn;

  /// The checked project and the records overlapping it, from the last overlap
  /// search that found one (Check_Map draws them).
  QList<OverlapItem> gOverlapList;
  /// The overlap search reports own records whose area gives no region.
  bool gShowCoordErrors = false;

  qint16 gErrCount() const { return qint16(gErrCatalog.size()); }
};

}  // namespace veridane
