#pragma once
// The blocks of the submission file that the query windows write, one per kind: the lines in their
// fixed order, each a key with the column it carries and the form of its value. A key that the
// kind's reader takes is written in the reader's column, continued where the reader takes
// continuation lines, so that writer and reader cannot drift apart (SubmitWriter applies this).

#include <QString>
#include <QStringList>
#include <vector>

namespace forms {
class FieldTable;
}  // namespace forms

namespace query {

/// What follows "=" (see SubmitWriter.h): the value as text, continued over "***" lines, a plain
/// number, "yyyy/mm/dd", "yyyy/mm", or nothing.
enum class ValueForm { Text, Continued, Number, Date, Month, Empty };

struct SubmitLine {
  QString key;     // without "="; "" for the coordinate part
  QString column;  // "" for an empty value
  ValueForm form = ValueForm::Text;
};

struct SubmitBlock {
  QString kindLine;                           // line 2
  QString table;                              // the kind's case table
  std::vector<SubmitLine> lines;              // after the two header lines; empty for the transfer block
  bool everyColumn = false;                   // transfer: one line per column of the row, named after it
  const forms::FieldTable* reader = nullptr;  // the kind's reader, where one exists
};

const SubmitBlock& newRegistrationBlock();
const SubmitBlock& delineationBlock();
const SubmitBlock& changeBlock();
const SubmitBlock& extensionBlock();
const SubmitBlock& transferBlock();

/// The block a window writes for a row of the table; nullptr for a table without one. The record
/// picker sends every table but 划定矿区范围 to the new-registration block.
const SubmitBlock* blockOfTable(const QString& table, bool picker);

}  // namespace query
