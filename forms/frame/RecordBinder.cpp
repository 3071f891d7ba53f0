#include "forms/frame/RecordBinder.h"

#include "common/core/db/Schema.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/frame/BoxAccess.h"

#include <QComboBox>

void RecordBinder::bind(QWidget* box, const QString& column, BindKind kind, const QString& showMask,
                        std::function<bool()> when) {
  mBindings.push_back({box, column, kind, showMask, std::move(when)});
}

namespace {

// SetNumField's write of a box text: Null for an empty box, the number for one that reads as a
// number; other text leaves the column as it is (nullopt).
std::optional<QVariant> numberWrite(const QString& text) {
  if (text.isEmpty()) return QVariant();
  if (const std::optional<double> number = vb::cDbl(text)) return QVariant(*number);
  return std::nullopt;
}

// SetDateField's write: Null for an empty box, the date for one that reads as a date; other text
// leaves the column as it is.
std::optional<QVariant> dateWrite(const QString& text) {
  if (text.isEmpty()) return QVariant();
  if (const std::optional<QDate> date = vb::cDate(text)) return QVariant(*date);
  return std::nullopt;
}

}  // namespace

void RecordBinder::put(CaseDraft& draft, const QString& table) const {
  for (const Binding& binding : mBindings) {
    if (!active(binding)) continue;
    const QString text = boxText(binding.box);
    std::optional<QVariant> write;
    switch (binding.kind) {
      case BindKind::Text:
      case BindKind::Trimmed: {
        const QString value = binding.kind == BindKind::Trimmed ? TrimBlanks(text) : text;
        const int size = db::declaredSize(table, binding.column);
        if (size > 0 && value.size() > size) {
          draft.refuse(binding.column);
          continue;
        }
        write = value;
        break;
      }
      case BindKind::Number:
        write = numberWrite(text);
        break;
      case BindKind::Date:
        write = dateWrite(text);
        break;
    }
    if (write) {
      draft.set(binding.column, *write);
    } else {
      draft.markUnchanged(binding.column);
    }
  }
}

QStringList RecordBinder::put(db::Record& row, const QString& table) const {
  CaseDraft draft;
  put(draft, table);
  return draft.putInto(row);
}

void RecordBinder::putAcceptance(CaseDraft& draft, const QWidget* box) const {
  if (!box) return;
  const Binding* binding = find(box);
  const bool bound = binding && active(*binding);
  draft.setAcceptance(bound ? binding->column : QString(), !bound || binding->kind == BindKind::Date, boxText(box));
}

void RecordBinder::show(const db::Record& row) const {
  for (const Binding& binding : mBindings) {
    if (!active(binding)) continue;
    const QString text = FieldText(row, binding.column);
    setBoxText(binding.box, binding.showMask.isEmpty() ? text : vb::formatText(text, binding.showMask));
  }
}

void RecordBinder::clear() const {
  for (const Binding& binding : mBindings) {
    if (auto* combo = qobject_cast<QComboBox*>(binding.box); combo && !combo->isEditable()) {
      combo->setCurrentIndex(-1);
    } else {
      setBoxText(binding.box, QString());
    }
  }
}

const Binding* RecordBinder::find(const QWidget* box) const {
  for (const Binding& binding : mBindings)
    if (binding.box == box) return &binding;
  return nullptr;
}
