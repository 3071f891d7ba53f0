#include "forms/frame/RecordBinder.h"

#include "common/core/db/Schema.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "forms/frame/BoxAccess.h"

#include <QComboBox>

void RecordBinder::bind(QWidget* box, const QString& column, BindKind kind, const QString& showMask,
                        std::function<bool()> when) {
  mBindings.push_back({box, column, kind, showMask, std::move(when)});
}

QStringList RecordBinder::put(db::Record& row, const QString& table) const {
  QStringList refused;
  for (const Binding& binding : mBindings) {
    if (!active(binding)) continue;
    const QString text = boxText(binding.box);
    bool written = row.contains(binding.column);
    if (written) {
      switch (binding.kind) {
        case BindKind::Text:
        case BindKind::Trimmed: {
          const QString value = binding.kind == BindKind::Trimmed ? TrimBlanks(text) : text;
          const int size = db::declaredSize(table, binding.column);
          if (size > 0 && value.size() > size) {
            written = false;
          } else {
            row.setValue(row.fields().indexOf(binding.column), value);
          }
          break;
        }
        case BindKind::Number:
          written = SetNumField(row, binding.column, text);
          break;
        case BindKind::Date:
          written = SetDateField(text, row, binding.column);
          break;
      }
    }
    if (!written) refused << binding.column;
  }
  return refused;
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
