#pragma once
// Everything the print of a map sheet reads from the composer at the moment of printing: the page
// settings, the element switches, the map's centre, scale and view, the texts, the list and the
// places of the elements on the preview page.

#include "veltrane/mapprint/SheetLayout.h"
#include "veltrane/mapprint/SheetPage.h"

#include "mapengine/MapTypes.h"

#include <QList>
#include <QPair>
#include <array>

namespace mapprint {

/// The element switches of the composer, by index.
enum SheetSwitch {
  ShowLegend = 0,
  ShowNumber,
  ShowScale,
  ShowDate,
  ShowUnit,
  ShowCartographer,
  ShowBorder,
  ShowList,
  ShowRuler,
  ShowAreas,
  SwitchCount
};

struct MapSheet {
  int paper = 4;  // list position, -1 none
  bool portrait = false;
  double rt = 0;                          // preview twips per paper millimetre
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // print position, millimetres
  std::array<bool, SwitchCount> switches{};
  double centreX = 0, centreY = 0, scale = 0;  // map centre (map units) and scale denominator
  mapengine::MapRect view;                     // the preview map's current view
  double llx = 0, lly = 0, urx = 0, ury = 0;   // the corner fields
  QString title;
  std::array<QString, 6> footTexts;     // captions of the foot labels, 0 unused
  QList<QPair<QString, QString>> rows;  // the list: number, name
  int rowCount = 0;
  SheetElements elements;  // preview twips
  RulerLabels ruler;

  bool on(SheetSwitch s) const { return switches[s]; }
};

}  // namespace mapprint
