#pragma once
// SQL functions over the values of date columns, registered on every database file's handle, so that
// a copy inside SQLite gives a date column what the data layer gives it when it reads a row and
// writes it back:
//   mrr_stored_date(x)  a text that is a date (vb::cDateTime) in the stored form ("yyyy/mm/dd", with
//                       " hh:mm:ss" when the time is not midnight); any other value as it is;
//   mrr_date_year(x)    the year of a text that is a date; Null for any other value;
//   mrr_is_stored_day(x) 1 for a text of a day in the stored form ("yyyy/mm/dd", a valid date of a
//                       year from 1001 on, no time), which sorts as the days do; 0 for any other value.

struct sqlite3;

namespace db {

void registerStoredDateFunctions(sqlite3* handle);

}  // namespace db
