#pragma once
// The coordinates of the current case, loaded for the screens that check or print it.

#include "common/core/db/CaseSerial.h"
#include "common/core/helpers/CoordExtent.h"

#include <QString>

namespace db {
class Connection;
}

namespace coords {

/// The current case of the registration screens, as the shell keeps it.
struct CurrentProject {
  QString table;             // the case table
  db::CaseSerial sqxh;       // the case's 申请序号
  QString cood;              // its 区域坐标
  CoordRect rect;            // its stored extent 东经起, 东经止, 北纬起, 北纬止 in decimal degrees
  db::CaseSerial printSqxh;  // the case the documents and printouts work on
};

/// Copies sqxh into printSqxh and reads the case row: no row empties cood and zeroes rect; a row
/// with a 区域坐标 sets cood and rect from the row; a row whose 区域坐标 is Null (or a table without
/// that column) leaves both as they were. False, with cood and rect unchanged, when the table is not
/// a table of the register, the query fails, or an extent field of a row with coordinates is not a
/// number.
bool Load_Project_Cood(db::Connection& mainConn, CurrentProject& project);

}  // namespace coords
