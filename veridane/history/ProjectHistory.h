#pragma once
// The registration history of one mining right, arranged as generations: row 0 holds the record
// where the history starts, row k+1 the records whose former licence names a licence of row k.

#include <QList>
#include <QString>

namespace veridane {

/// One registration record of the history. Texts hold the field text of their column ("" for Null,
/// dates as "yyyy/mm/dd").
struct HistoryEntry {
  QString serial;         // 申请序号
  QString licence;        // 许可证号
  qint16 State = 0;       // 1 read from 采矿申请登记 (registered), 0 from 项目档案 (archived)
  qint16 Kind = 0;        // kind digit of 项目类型: 1 新立, 2 变更, 3 延续, 4 换证, 7 注销; 0 none
  QString validFrom;      // 有效期起
  QString validTo;        // 有效期止
  QString validPeriod;    // 有效期限 (archived records only)
  QString endTime;        // 矿权终止时间 (archived records only)
  QString issued;         // 签发时间
  QString district;       // 所在行政区
  qint16 ecoType = 0;     // 经济类型
  qint32 mineral = 0;     // 开采主矿种
  QString otherMinerals;  // 其它主矿种 (archived records only)
  QString area;           // 区域坐标, as stored
  QString mineName;       // 矿山名称
  QString holder;         // 申请人
  double areaKm2 = 0;     // 矿区面积, km²
  QString oldLicence;     // 原许可证号: the former licence number(s), joined by "、" when several
  QString designYears;    // 设计年限 (archived records only)
  QString designScale;    // 设计规模 (archived records only)
  QString miningMethod;   // 开采方式: never filled
  QString NodeId;         // row and position, two digits each ("0102")
  QString ParentId;       // NodeId of the entry it was placed under; "" for the start entry
  QString ChildIds;       // NodeIds of the entries placed under it, joined by ","
  QString signer;         // 签发
  QString checker;        // 复核
  QString auditor;        // 审核
  QString rechecker;      // 复查: never filled
  QString opinion;        // 审查人意见
  QString examiner;       // 审查人
  QString examDate;       // 审查日期: 签发时间 once more
};

struct HistoryRow {
  QList<HistoryEntry> Entries;
  qint16 Count() const { return qint16(Entries.size()); }
};

struct ProjectHistory {
  QString archiveNo;       // 项目档案号 of the traced project, set by the archive-number trace
  qint16 TracedRow = -1;   // row of the traced record; -1 none
  qint16 TracedPos = -1;   // its position in the row; -1 none
  qint16 EntryCount = 0;   // entries placed in Rows
  qint16 RowCount = 0;     // rows in use
  QList<HistoryRow> Rows;  // row k is generation k

  /// The reset at the start of each collection: one empty row, no rows or entries counted; the
  /// archive number and the traced place stay.
  void reset() {
    Rows = {HistoryRow()};
    RowCount = 0;
    EntryCount = 0;
  }
  /// The entry a NodeId names ("0102": row 1, position 2); nullptr when there is none.
  const HistoryEntry* entry(const QString& nodeId) const;
};

}  // namespace veridane
