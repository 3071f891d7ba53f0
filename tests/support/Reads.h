#pragma once
// The reads a test relies on: a read that fails fails the test at the caller's line, with the
// driver's message, so that a failed read is never taken for no rows or an empty value.

#include "common/core/db/ReadResults.h"

#include <gtest/gtest.h>

#include <source_location>
#include <utility>

/// The rows of a read; a failed read fails the test and gives no rows.
inline db::Recordset readRows(db::QueryResult read, std::source_location at = std::source_location::current()) {
  if (!read)
    ADD_FAILURE_AT(at.file_name(), int(at.line())) << "the read failed: " << read.error().message.toStdString();
  return static_cast<db::Recordset&&>(read);
}

/// The value of a read; a failed read fails the test and gives the value's default.
template <class T>
T readValue(const db::ReadResult<T>& read, std::source_location at = std::source_location::current()) {
  if (!read.ok())
    ADD_FAILURE_AT(at.file_name(), int(at.line())) << "the read failed: " << read.error().message.toStdString();
  return *read;
}
