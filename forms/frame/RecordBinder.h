#pragma once
// The boxes of a registration screen bound to the columns of its case table, with the rules by which
// a box is written into a row and a row shown in a box:
//   text:    the box's text exactly; a text longer than the column's declared size is refused
//   trimmed: the text without leading and trailing blanks
//   number:  SetNumField: a number is stored, an empty box stores Null, other text leaves the column
//   date:    SetDateField: a date is stored "yyyy/mm/dd", an empty box stores Null, other text leaves it;
//            a date shown in part by its mask ("yyyy/mm") is stored whole while the box still shows it
// Shown, every column is its text (FieldText; "" for Null), formatted by the binding's mask when it
// has one ("#0.0000", "0.00", "yyyy年mm月dd日", "yyyy/mm/dd"). Rules a screen needs beyond these
// (codes before a point, joined dates, cut texts) are written by the screen around put() and show().

#include "common/core/cases/CaseDraft.h"
#include "common/core/db/Record.h"
#include "forms/frame/BindKind.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace forms {

struct Binding {
  QWidget* box = nullptr;
  QString column;
  BindKind kind = BindKind::Text;
  QString showMask;            // format of the shown value; "" shows the text as stored
  std::function<bool()> when;  // the binding takes part only while this answers true (empty: always)
};

class RecordBinder {
 public:
  /// Binds a box (QLineEdit, MultiLineBox, QComboBox) to a column. Bindings are written in the order
  /// they were made.
  void bind(QWidget* box, const QString& column, BindKind kind = BindKind::Text, const QString& showMask = {},
            std::function<bool()> when = {});

  /// Writes every active binding into the draft: a text longer than the column of `table` allows is
  /// refused; a number or date box whose text is neither leaves its column as it is.
  void put(casestore::CaseDraft& draft, const QString& table) const;
  /// The acceptance box of a new case into the draft: its column when the box is bound and active,
  /// and its text. No box: nothing.
  void putAcceptance(casestore::CaseDraft& draft, const QWidget* box) const;
  /// Writes every active binding into the row. Returns the columns whose write was refused (a column
  /// the row lacks, a text longer than the column of `table` allows); those columns keep their values
  /// and the others are still written.
  QStringList put(db::Record& row, const QString& table) const;
  /// Shows the row in every active binding's box.
  void show(const db::Record& row) const;
  /// Empties every bound box (active or not).
  void clear() const;

  const std::vector<Binding>& bindings() const { return mBindings; }
  /// The binding of a box; nullptr when the box is not bound.
  const Binding* find(const QWidget* box) const;

 private:
  static bool active(const Binding& binding) { return !binding.when || binding.when(); }
  std::vector<Binding> mBindings;
};

}  // namespace forms
