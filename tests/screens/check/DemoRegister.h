#pragma once
// A register and map library like the demo's, in a program folder: 采矿权登记.mdb made from the
// template, an empty map library 矿业权图.gpkg and rud.ini naming both, with the authority's
// parameter row and in every case table one case of two blocks (a registered right, a pending new
// application, a change, an extension, a transfer, a cancellation, a delineation, a planning area).

#include <QString>

class TempProgramFolder;

namespace screencheck {

struct DemoRegister {
  QString registerPath;
  QString mapPath;
  QString licence;  // the registered right's licence number
  QString error;    // empty when the register was made
};

/// Makes the register in the folder (which holds the staged 采矿权.SYS).
DemoRegister makeDemoRegister(const TempProgramFolder& folder);

/// The two blocks every case carries, as 区域坐标 (packed degrees, 117°05′–117°07′ and
/// 117°08′–117°09′ E, 40°04′–40°05′ N).
QString twoBlockCoordinates();

}  // namespace screencheck
