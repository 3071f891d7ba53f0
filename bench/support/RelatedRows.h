#pragma once
// The synthetic register with rows in the tables related to its rights: two years of fees and a
// licence document for every registered right, a change for every tenth (about 188 000 fee rows,
// 94 000 documents, 9 400 changes on 100 000 rights).

#include <QString>

namespace bench {

/// A copy of syntheticRegisterFile() with the related rows, made once per process; empty when it
/// could not be made.
const QString& registerWithRelatedRows();

}  // namespace bench
