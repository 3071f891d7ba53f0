/*
 * Carries values both ways between the boxes of a screen and the columns of a record, driven by
 * one list of bindings. Writing goes through a CaseDraft, which collects values and refusals; the
 * overload for a record fills a draft of its own and puts that into the row. A binding's condition
 * is asked anew at each put() and show(), so the state of the screen at that moment decides which
 * columns take part.
 */
#include "forms/frame/RecordBinder.h"

#include "common/core/db/Schema.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "forms/frame/BoxAccess.h"

#include <QComboBox>

namespace forms {

void RecordBinder::bind(QWidget* box, const QString& column, BindKind kind, const QString& showMask,
                        std::function<bool()> when) {
  mBindings.push_back({box, column, kind, showMask, std::move(when)});
}

void RecordBinder::put(casestore::CaseDraft& draft, const QString& table) const {
  for (const Binding& binding : mBindings) {
    if (!active(binding)) continue;
    const QString text = boxText(binding.box);
    switch (binding.kind) {
      case BindKind::Text:
      case BindKind::Trimmed: {
        // Trimming comes before the length test: "  ab  " fits a size of 2 as Trimmed but is
        // refused as Text.
        const QString value = binding.kind == BindKind::Trimmed ? strings::TrimBlanks(text) : text;
        const int size = db::declaredSize(table, binding.column);
        // A declared size of 0 or less sets no limit here.
        if (size > 0 && value.size() > size) {
          draft.refuse(binding.column);
        } else {
          draft.set(binding.column, value);
        }
        break;
      }
      case BindKind::Number:
        draft.setNumberText(binding.column, text);
        break;
      case BindKind::Date:
        draft.setDateText(binding.column, boxDateText(binding.box));
        break;
    }
  }
}

// Going through a fresh draft keeps both ways of writing under the same rules.
QStringList RecordBinder::put(db::Record& row, const QString& table) const {
  casestore::CaseDraft draft;
  put(draft, table);
  return draft.putInto(row);
}

void RecordBinder::putAcceptance(casestore::CaseDraft& draft, const QWidget* box) const {
  if (!box) return;
  const Binding* binding = find(box);
  const bool bound = binding && active(*binding);
  // A box without an active binding passes an empty column and true; a bound one passes true only
  // for a date. The text goes in untrimmed, whatever the kind.
  draft.setAcceptance(bound ? binding->column : QString(), !bound || binding->kind == BindKind::Date, boxText(box));
}

void RecordBinder::show(const db::Record& row) const {
  for (const Binding& binding : mBindings) {
    // The box of an inactive binding keeps what it showed before.
    if (!active(binding)) continue;
    // A date shown in part (year and month) keeps its day for the write.
    if (binding.kind == BindKind::Date && !binding.showMask.isEmpty() && row.date(binding.column).isValid()) {
      showDate(binding.box, row.date(binding.column), binding.showMask);
      continue;
    }
    const QString text = db::FieldText(row, binding.column);
    setBoxText(binding.box, binding.showMask.isEmpty() ? text : vb::formatText(text, binding.showMask));
  }
}

void RecordBinder::clear() const {
  for (const Binding& binding : mBindings) {
    // A combo that is not editable can show only its own entries, so it is emptied by selecting
    // none.
    if (auto* combo = qobject_cast<QComboBox*>(binding.box); combo && !combo->isEditable()) {
      combo->setCurrentIndex(-1);
    } else {
      setBoxText(binding.box, QString());
    }
  }
}

// Returns the first binding made for the box, without asking its condition; putAcceptance() tests
// that itself.
const Binding* RecordBinder::find(const QWidget* box) const {
  for (const Binding& binding : mBindings)
    if (binding.box == box) return &binding;
  return nullptr;
}

}  // namespace forms
