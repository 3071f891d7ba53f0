#pragma once
// The frame of the record checks: the codes found in the record checked last, the enabling test
// against the enabled-code text and the catalogue lookup.

#include "veridane/checks/CheckState.h"

#include <QString>
#include <QStringList>
#include <array>

namespace veridane {

struct ErrList {
  QStringList gErrFound;                  // in the order found
  std::array<qint16, 3> gErrTypeCount{};  // found codes by 错误类型 1 to 3 (counted by the check run)

  qint16 gErrFoundCount() const { return qint16(gErrFound.size()); }
  /// Init_Err_List: no code found, the counters 0.
  void Init_Err_List();
  /// Add_Err_Code: appends the code (no test for one already present).
  void Add_Err_Code(const QString& code) { gErrFound.append(code); }
};

/// Code_Enabled: true when code + "," occurs in the enabled-code text (exact comparison).
bool Code_Enabled(const QString& enabled, const QString& code);

/// Find_Err_Index: the index of the first catalogue row of the code; -1 when there is none.
int Find_Err_Index(const QList<ErrDesc>& catalogue, const QString& code);

}  // namespace veridane
