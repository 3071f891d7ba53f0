#pragma once
// The number in 项目类型 of every case table: ten times the kind of case while the case is accepted
// and in progress, plus 1000 once it is completed (kinds: 1 new or delineation, 2 change,
// 3 extension, 4 licence exchange, 5 older transfer, 6 transfer, 9 cancellation). An empty 项目类型
// counts as pending.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace registration {

namespace projecttype {

inline constexpr qint16 kNewPending = 10;
inline constexpr qint16 kNewRegistered = 1010;
inline constexpr qint16 kExchangeRegistered = 1040;

/// True for a registered right (above 1000).
inline bool isRegistered(qint16 type) {
  return type > 1000;
}

/// The completed 项目类型 of a new registration by its licence number's type digit (the ninth
/// character): 1 gives 1010, 4 gives 1040; nullopt for any other digit or a shorter number, which
/// cannot complete a new registration.
std::optional<qint16> completedNewType(const QString& licenceNo);

}  // namespace projecttype

}  // namespace registration
