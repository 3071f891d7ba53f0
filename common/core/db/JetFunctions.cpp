/*
 * Implements Jet's text, number and date functions as SQLite callbacks and registers them on a
 * handle. Each callback reads its arguments through argText, works on a QString and hands text
 * back through resultText, so positions and lengths count UTF-16 units, not UTF-8 bytes. Most of
 * them answer Null as soon as one argument is Null.
 */
#include "common/core/db/JetFunctions.h"

#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

#include <sqlite3.h>
#include <QString>

namespace db {

namespace {

QString argText(sqlite3_value* v) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return text ? QString::fromUtf8(text) : QString();
}

bool anyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

void resultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray utf8 = s.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is gone when this function returns.
  sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void jetLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  // The count is held at 0 or above because QString::left takes a negative one as the whole text.
  resultText(ctx, argText(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void jetRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  resultText(ctx, argText(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

void jetMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString s = argText(argv[0]);
  const int start = qMax(1, sqlite3_value_int(argv[1]));
  // Jet counts from 1 and QString from 0: mid('abcd', 2, 2) becomes s.mid(1, 2), which is "bc". A
  // negative length is raised to 0, since QString::mid would read it as up to the end.
  resultText(ctx, argc > 2 ? s.mid(start - 1, qMax(0, sqlite3_value_int(argv[2]))) : s.mid(start - 1));
}

void jetLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

void jetVal(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // Null counts as 0 here instead of passing through as Null.
  if (anyNull(argc, argv)) return sqlite3_result_double(ctx, 0.0);
  sqlite3_result_double(ctx, vb::val(argText(argv[0])));
}

// DateValue gives the stored date form "yyyy/mm/dd" (so it compares with stored dates), or Null for
// a text that is no date.
void jetDateValue(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::optional<QDate> d = vb::cDate(argText(argv[0]));
  if (!d) return sqlite3_result_null(ctx);
  // Zero padding gives every month and day two digits, so comparing the texts orders them as
  // dates.
  resultText(ctx, d->toString("yyyy/MM/dd"));
}

// Does without the anyNull check, as Null is the very thing it has to answer for with 1.
void jetIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

void jetUCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  resultText(ctx, argText(argv[0]).toUpper());
}

void jetLCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  resultText(ctx, argText(argv[0]).toLower());
}

struct JetFunction {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// SQLite picks an overload by its argument count, so mid has two entries sharing one callback,
// which looks at argc.
const JetFunction kFunctions[] = {
    {"jet_left", 2, jetLeft},
    {"jet_right", 2, jetRight},
    {"mid", 2, jetMid},
    {"mid", 3, jetMid},
    {"len", 1, jetLen},
    {"val", 1, jetVal},
    {"datevalue", 1, jetDateValue},
    {"jet_isnull", 1, jetIsNull},
    {"ucase", 1, jetUCase},
    {"lcase", 1, jetLCase},
};

}  // namespace

void registerJetFunctions(sqlite3* handle) {
  for (const JetFunction& f : kFunctions)
    sqlite3_create_function_v2(handle, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr,
                               nullptr, nullptr);
}

}  // namespace db
