#include "veltrane/registration/casescreen/LicenceFlow.h"

#include "common/core/ui/MessageService.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/RegScreen.h"
#include "forms/frame/RegShell.h"
#include "veltrane/registration/licence/LicenceWriter.h"
#include "veltrane/registration/licence/xkz_no.h"

#include <QComboBox>
#include <optional>

namespace registration {

namespace licenceflow {

void allocate(forms::RegScreen& screen, const LicenceFlowSteps& steps) {
  forms::RegShell& shell = screen.shell();
  forms::RegState& state = shell.regState();
  shell.setQueryTable(steps.table);
  const QString current = forms::boxText(steps.licenceBox);
  xkz_no dialog(shell.mainConn(), {shell.unitCode(), state.print.issueDate, steps.table, current}, &screen);
  dialog.exec();
  state.newXkzh = dialog.number();
  if (state.newXkzh.isEmpty()) return;  // cancelled: nothing stored

  // The application is saved with whatever else the boxes hold, then the number stored with it by the
  // licence writer, which tests it again under the writers' lock.
  qint32 serial = qint32(screen.currentSerial().value());
  if (!steps.save(serial)) {
    state.newXkzh = current;
    return;
  }
  screen.setCurrentSerial(db::CaseSerial(serial));
  const LicenceWriteOutcome written = licenceno::storeLicenceNumber(
      shell.mainConn(), steps.table, serial, dialog.number(),
      dialog.proposalTaken() ? licenceno::LicenceChoice::Proposed : licenceno::LicenceChoice::Typed);
  // The screen is brought up to date first; then the clerk is told what became of the number.
  std::optional<ui::Message> tell;
  if (written.ok()) {
    state.newXkzh = written.number;
    forms::setBoxText(steps.licenceBox, written.number);
    if (written.number != dialog.number()) tell = licenceno::movedOnMessage(dialog.number(), written.number);
  } else {
    tell = written.message();
    state.newXkzh = current;
  }
  screen.setModified(false);
  screen.Load_List(screen.columnChooser()->currentText(), screen.isPending());
  if (tell) ui::show(&screen, *tell);
}

}  // namespace licenceflow

}  // namespace registration
