// A record editor's sheet grown into the room of a large window: its cells, captions and boxes
// stretched across and down and put back exactly, a box placed anew while stretched keeping its
// place, and the factors the room allows.
#include "common/gui/ui/Twips.h"
#include "veridane/editing/EditorSheet.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>

using namespace veridane::editing;

namespace {

SheetLayout oneBand() {
  SheetLayout layout;
  layout.frame = QRectF(210, 210, 7767, 600);
  layout.bands = {{210, 510, {1290, 5580, 6540}}};
  layout.captions = {{u"电    话", nullptr, QRectF(5580, 210, 960, 300)}};
  return layout;
}

TEST(EditorSheet, StretchesItsBoxesAndCaptionsAndPutsThemBack) {
  EditorSheet sheet(oneBand());
  auto* phone = new QLineEdit(QStringLiteral("0311-87654321"), &sheet);
  phone->setGeometry(437, 16, 93, 17);
  QLabel* caption = sheet.captions().first();
  const QRect designed = caption->geometry();

  sheet.setStretch(2, 1.5);
  EXPECT_EQ(phone->geometry(), QRect(874, 24, 186, 26));
  EXPECT_EQ(caption->geometry().width(), designed.width() * 2);
  EXPECT_EQ(sheet.sizeHint(), QSize(ui::twipsToPixels(8250 * 2), ui::twipsToPixels(9000 * 1.5)));

  sheet.setStretch(1, 1);
  EXPECT_EQ(phone->geometry(), QRect(437, 16, 93, 17));
  EXPECT_EQ(caption->geometry(), designed);
  EXPECT_EQ(sheet.sizeHint(), sheet.designSize());
}

// A drop-down placed under its stretched box stands under the box again once the sheet is put back.
TEST(EditorSheet, ABoxPlacedWhileStretchedKeepsItsPlaceOnTheSheet) {
  EditorSheet sheet(oneBand());
  sheet.setStretch(2, 1);
  auto* list = new QLineEdit(&sheet);
  list->setGeometry(600, 40, 200, 100);
  sheet.setStretch(1, 1);
  EXPECT_EQ(list->geometry(), QRect(300, 40, 100, 100));
  sheet.setStretch(1.5, 1);
  EXPECT_EQ(list->geometry(), QRect(450, 40, 150, 100));
}

TEST(EditorSheet, GrowsAsFarAsTheRoomAllowsUpToTwice) {
  EditorSheet sheet(oneBand());
  const QSize design = sheet.designSize();
  EXPECT_EQ(sheet.stretchFor(design), QSizeF(1, 1));
  EXPECT_EQ(sheet.stretchFor(design / 2), QSizeF(1, 1));  // never smaller than designed
  EXPECT_EQ(sheet.stretchFor(QSize(design.width() * 3 / 2, design.height())), QSizeF(1.5, 1));
  EXPECT_EQ(sheet.stretchFor(design * 3), QSizeF(EditorSheet::kMostStretch, EditorSheet::kMostStretch));
}

}  // namespace
