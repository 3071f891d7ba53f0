/*
 * Builds the input boxes of a registration form on a bare parent widget, so that code working on
 * the box set can be tested without a whole screen. The constructor puts a single-line or
 * multi-line box at each index in use and fills the combo boxes with entries. The setters and
 * getters pass through forms::setBoxText and forms::boxText, so a test needs only the index and
 * not the kind of box.
 */
#include "tests/support/veltrane/NewRegBoxes.h"

#include "forms/frame/BoxAccess.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace appbox = registration::appbox;

// Boxes 13 to 15, 20 to 22, 29 and 30 are multi-line, eight of the 35 that are made.
bool isMultiLineP1(int i) {
  return (i >= 13 && i <= 15) || (i >= 20 && i <= 22) || i == 29 || i == 30;
}
bool isMultiLineSP(int i) {
  return i <= 4;
}

QComboBox* combo(QWidget* parent, bool editable, const QStringList& entries) {
  auto* box = new QComboBox(parent);
  box->setEditable(editable);
  box->addItems(entries);
  // Has to follow addItems, which selects the first entry of an empty box; -1 takes that choice
  // back, so the box starts with nothing chosen.
  box->setCurrentIndex(-1);
  return box;
}

}  // namespace

NewRegBoxes::NewRegBoxes() {
  for (int i = 0; i < 36; ++i) {
    // No widget is made for index 10, so setP1 and p1 must not be called with it.
    if (i == 10) continue;
    boxes.p1DATA[size_t(i)] =
        isMultiLineP1(i) ? static_cast<QWidget*>(new forms::MultiLineBox(&form)) : new QLineEdit(&form);
  }
  for (int i = 0; i < 23; ++i)
    boxes.SPdata[size_t(i)] =
        isMultiLineSP(i) ? static_cast<QWidget*>(new forms::MultiLineBox(&form)) : new QLineEdit(&form);
  // A false here limits the box to the listed entries; the boxes made with true also take free
  // text.
  boxes.Combo1[appbox::kEconomicType] = combo(&form, false, {"110. 国有企业", "120. 集体企业", "170. 私营企业"});
  boxes.Combo1[appbox::kInvestmentUnit] = combo(&form, true, {"万元", "万美元"});
  boxes.Combo1[appbox::kCapitalUnit] = combo(&form, true, {"万元", "万美元"});
  boxes.Combo1[appbox::kFundSource] = combo(&form, true, {"自筹", "贷款"});
  boxes.Combo1[appbox::kMiningMethod] = combo(&form, true, {"露天开采", "地下开采"});
  boxes.Combo1[appbox::kDressingMethod] = combo(&form, true, {"重选", "浮选"});
  boxes.Combo1[appbox::kAcquisition] = combo(&form, false, {"探矿权转采矿权", "竞争出让", "协议出让", "无偿"});
  boxes.Combo1[appbox::kPriceDisposal] =
      combo(&form, false, {"一次性缴纳", "分期缴纳", "折股", "转增国家资本", "部分转增国家资本，部分一次性缴清"});
  boxes.KCDM = new QLineEdit(&form);
  boxes.scaleUnit = new QLabel(QStringLiteral("万吨/年"), &form);
  boxes.reserveUnit = new QLabel(QStringLiteral("万吨"), &form);
  boxes.reviewScaleUnit = new QLabel(QStringLiteral("万吨/年"), &form);
  grid = std::make_unique<forms::CoordGridSlot>(&form);
  // The grid belongs to the unique_ptr; boxes holds only a plain pointer to it, valid as long as
  // this object.
  boxes.grid = grid.get();
  boxes.CALCOM = new QPushButton(&form);
  boxes.GRPHCOM = new QPushButton(&form);
  boxes.AREACOM = new QComboBox(&form);
}

// i runs from 0 to 35, without 10; for setSP and sp it runs from 0 to 22.
void NewRegBoxes::setP1(int i, const QString& text) {
  forms::setBoxText(boxes.p1DATA[size_t(i)], text);
}
void NewRegBoxes::setSP(int i, const QString& text) {
  forms::setBoxText(boxes.SPdata[size_t(i)], text);
}
void NewRegBoxes::setMineral(const QString& text) {
  forms::setBoxText(boxes.KCDM, text);
}
QString NewRegBoxes::p1(int i) const {
  return forms::boxText(boxes.p1DATA[size_t(i)]);
}
QString NewRegBoxes::sp(int i) const {
  return forms::boxText(boxes.SPdata[size_t(i)]);
}
QString NewRegBoxes::mineral() const {
  return forms::boxText(boxes.KCDM);
}
