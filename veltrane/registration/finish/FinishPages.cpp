/*
 * Creates the widgets of both pages from the field table and collects them in FinishControls,
 * under the same indexes as the table's rows. The application page is laid out here, while the
 * approval page comes from the shared buildApprovalPage and is then trimmed for a cancellation.
 * FinishTexts::of later turns the boxes into plain texts, so that checks can work without widgets.
 */
#include "veltrane/registration/finish/FinishPages.h"

#include "forms/frame/BoxAccess.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/registration/finish/FinishFields.h"
#include "veltrane/registration/register/RegisterPages.h"

#include <QLineEdit>
#include <QPushButton>

namespace registration {

namespace {

// Creates the boxes in the order given, which is also Qt's default tab order; that is why the page
// is built in several calls with the buttons between them.
void zxFields(forms::PageBuilder& b, FinishControls& c, std::initializer_list<int> boxes) {
  for (const int index : boxes) c.zxDATA[size_t(index)] = b.field(finishFields(), kZxArray, index);
}

// 第一页: the holder, the mine with its district, the licence with 调库 and its validity, the reason,
// the approval, the reserves and the payments; below them the representative and the clerk.
void buildApplicationPage(forms::RegShell& shell, QWidget* page, FinishControls& c) {
  forms::PageBuilder b(page);
  zxFields(b, c,
           {finishbox::kApplicant, finishbox::kPhone, finishbox::kAddress, finishbox::kPostcode, finishbox::kMineName});
  // The button takes its height on the page from the box's row: the district lies at 840, so the
  // button starts at 810. The result of find is used unchecked, so the row must stay in the table.
  const QRectF district = finishFields().find(kZxArray, finishbox::kDistrict)->rect;
  c.Command4 = b.button(QStringLiteral("所在政区>>"), 3650, district.y() - 30, 1100, 360);
  c.Command4->setObjectName(QStringLiteral("Command4"));
  zxFields(b, c, {finishbox::kDistrict, finishbox::kFormerLicence});
  const QRectF licence = finishFields().find(kZxArray, finishbox::kFormerLicence)->rect;
  c.Command3 = b.button(QStringLiteral("调库"), licence.right() + 30, licence.y() - 30, 620, 360);
  c.Command3->setObjectName(QStringLiteral("Command3"));
  zxFields(b, c,
           {finishbox::kValidFrom, finishbox::kValidTo, finishbox::kReason, finishbox::kAuthority,
            finishbox::kApprovalNo, finishbox::kReserves, finishbox::kCompensationPaid, finishbox::kUseFeePaid,
            finishbox::kPriceDisposal, finishbox::kRemark, finishbox::kLegalPerson, finishbox::kFiller});
  // Needs the district box created above. The cast gives null for anything but a QLineEdit, so
  // that row must not become a multi-line field.
  c.TreeView1 = new forms::DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(c.zxDATA[finishbox::kDistrict]),
                                          shell.unitCode(), page);
}

}  // namespace

// pages[0] is 第一页 and pages[1] the approval page. Command1 is filled by buildApprovalPage, so its
// buttons can be hidden only after that call.
void buildFinishPages(forms::RegShell& shell, const std::array<QWidget*, 2>& pages, FinishControls& c) {
  buildApplicationPage(shell, pages[0], c);
  buildApprovalPage(pages[1], finishFields(),
                    {c.SPdata, c.reviewScaleUnit, c.Command1, c.Command_JKSJ, approvalpage::kRightCaseDepthBoxes});
  // A cancellation gets no licence number: 配许可证号 and 打印许可证 stay hidden.
  c.Command1[1]->setVisible(false);
  c.Command1[2]->setVisible(false);
}

// A box that the pages lack gives an empty text at its index, so the positions stay those of
// zxDATA and SPdata.
FinishTexts FinishTexts::of(const FinishBoxes& boxes) {
  FinishTexts texts;
  for (size_t i = 0; i < boxes.zxDATA.size(); ++i)
    texts.zx[i] = boxes.zxDATA[i] ? forms::boxText(boxes.zxDATA[i]) : QString();
  for (size_t i = 0; i < boxes.SPdata.size(); ++i)
    texts.sp[i] = boxes.SPdata[i] ? forms::boxText(boxes.SPdata[i]) : QString();
  return texts;
}

}  // namespace registration
