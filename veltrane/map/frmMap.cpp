#include "veltrane/map/frmMap.h"

#include "common/gui/ui/HelpWindow.h"
#include "mapengine/EmptyLibrary.h"
#include "veltrane/session/MapSession.h"

frmMap::frmMap(MapSession& state, QWidget* parent) : QWidget(parent, Qt::Window), mState(state) {
  setWindowTitle(QStringLiteral("矿业权申请登记图"));
  HelpWindow::setContext(this, kHelpContext);
}

bool frmMap::load() {
  mState.gMapHandle = mState.oSpaDB.handle();
  return mCompoundMap.attach(mState.gMapHandle) && mCompoundMap.open(mapengine::EmptyLibrary::rightsMap());
}
