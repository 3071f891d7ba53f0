#pragma once
// The field table of a registration screen: one row per box that holds a column of the screen's case
// table, read by the page builder (caption, tool tip, page, rectangle, length limit), the record binder (column,
// kind, rule, mask), the checks (the name and page their messages give) and the submission reader
// (the key of the submission file). Rows keep their box's control array and index (SPdata[6] ...),
// since the screens' code names boxes that way.

#include "forms/frame/BindKind.h"

#include <QRectF>
#include <QString>
#include <initializer_list>
#include <vector>

namespace forms {

/// When a row's box is written into the row and shown from it.
enum class FieldRule {
  Always,     // by the binder, always
  Versioned,  // by the binder, only while the database has a structure version (RegShell::dbVersion())
  Custom      // by the screen's own code (codes, joined dates, cut texts, show-only boxes)
};

/// How the value of a row's submission-file key goes into its column.
enum class SubmitForm {
  ByKind,       // as the row's kind says: a number for Number, a date for Date, else the text
  MultiLine,    // the text, followed by the continuation lines ("***..." lines) that come after it
  CodeNumber,   // the number, when the value is one (a code list's code)
  MineralCode,  // the number of the value's first five characters, when they are one (a mineral code)
  MineName,     // the text, after the screen's test that no other case bears the name
  Coordinates   // the count of the coordinate lines that follow: they become the area coordinate string
};

struct FieldSpec {
  /// The length limit is the column's declared size in the schema (0 for a column that is not text).
  static constexpr int kColumnSize = -1;

  QString array{};  // the control array ("p1DATA", "SPdata", "Combo1") or the single control's name
  int index = 0;    // the index in that array
  QString column{};
  BindKind kind = BindKind::Text;
  FieldRule rule = FieldRule::Always;
  QString mask{};               // the format a value is shown in ("" as stored)
  QString caption{};            // the label in front of the box
  QString toolTip{};            // also the name the checks' messages give the box
  int page = 0;                 // the tab the box is on, from 1
  int maxLength = kColumnSize;  // typing limit; 0: none
  QString submitKey{};          // the key of the submission file ("" for none)
  SubmitForm submitForm = SubmitForm::ByKind;
  /// The box on its page (or in the frame the page puts it in), twips: a single-line box when it is
  /// one row high, a multi-line box when taller. Empty for a box the screen builds itself.
  QRectF rect{};
  /// The caption label in front of the box, twips; empty: none.
  QRectF captionRect{};
  /// The caption's alignment; none: right-aligned, at the top of a caption taller than one row.
  Qt::Alignment captionAlign = {};
  /// The box repeats a value the screen puts there (the licence, a copy of page 1): the clerk does
  /// not type into it. The page builder locks it (read-only, grey, no caret).
  bool locked = false;
};

/// A row of a screen's field table as written in its source: texts as UTF-16 literals, the rest as in
/// FieldSpec. The screens write their tables as arrays of these.
struct FieldRow {
  const QString& array;
  int index;
  const char16_t* column;
  BindKind kind;
  FieldRule rule;
  const char16_t* mask;
  const char16_t* caption;
  const char16_t* toolTip;
  int page;
  int maxLength;
  const char16_t* submitKey;
  QRectF rect;         // the box, twips (see FieldSpec)
  QRectF captionRect;  // its caption label, twips
  SubmitForm form = SubmitForm::ByKind;
  Qt::Alignment captionAlign = {};

  FieldSpec spec() const;
};

/// The specs of rows written as FieldRow.
std::vector<FieldSpec> fieldSpecs(std::initializer_list<FieldRow> rows);

/// Marks the rows of the boxes array(index) locked (see FieldSpec::locked).
void lockRows(std::vector<FieldSpec>& rows, const QString& array, std::initializer_list<int> indices);

class FieldTable {
 public:
  FieldTable(QString table, std::vector<FieldSpec> rows) : mTable(std::move(table)), mRows(std::move(rows)) {}

  const QString& table() const { return mTable; }
  const std::vector<FieldSpec>& rows() const { return mRows; }

  /// The row of a box; nullptr when the table has none.
  const FieldSpec* find(const QString& array, int index) const;
  /// The row holding a column; nullptr when none does.
  const FieldSpec* byColumn(const QString& column) const;
  /// The row of a submission-file key; nullptr when none has it.
  const FieldSpec* bySubmitKey(const QString& key) const;
  /// The typing limit of a box: its row's limit, or the declared size of its column; 0 for none (also
  /// for a box without a row).
  int maxLength(const QString& array, int index) const;
  /// The tool tip of a box ("" without a row).
  QString toolTip(const QString& array, int index) const;

 private:
  QString mTable;
  std::vector<FieldSpec> mRows;
};

}  // namespace forms
