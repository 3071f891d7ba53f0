/*
 * A dialog that steps through the projects of a check list, showing each one's form beside the
 * errors found in it, and lets the clerk correct and save it. The fields are set first, then the
 * pages are built, then start() takes the list and shows a project. Reload_Record fills the
 * screen: readProject reads and checks, showProject fills the boxes, and mFilling keeps that
 * filling from counting as an edit. Later changes reach setModified, which turns SAVE on, and
 * Ask_Save stands before stepping, refreshing and leaving. mRecord holds the row last read, and
 * the show and mark helpers work from it.
 */
#include "veridane/editing/RecordEditor.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/Glossary.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/FieldTable.h"
#include "forms/pickers/DistrictPicker.h"
#include "veridane/checks/CheckHelpers.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/CheckState.h"
#include "veridane/checks/Check_Map.h"
#include "veridane/editing/AreaFlexGrid.h"
#include "veridane/editing/AreaSketchPage.h"
#include "veridane/editing/DataSheetPrint.h"
#include "veridane/editing/EditorFieldCheck.h"
#include "veridane/editing/EditorLayoutRules.h"
#include "veridane/editing/EditorMarks.h"
#include "veridane/editing/EditorSheet.h"
#include "veridane/editing/SheetBoxes.h"
#include "veridane/shell/ToolButtons.h"
#include "veridane/shell/VeridaneState.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace veridane::editing {

namespace {

// The key of mBoxes joins the two parts with a mark, so array "A" and index 12 give "A#12" and
// cannot run into an array "A1" with index 2.
QString boxKey(const QString& array, int index) {
  return array + u'#' + QString::number(index);
}

// A page's size: its size hint, or the size it was given when it has none.
QSize pageSize(const QWidget* page) {
  const QSize hint = page->sizeHint();
  return hint.isValid() ? hint : page->size();
}

// checkMarkedTexts leaves these four columns out: extents are saved as degrees already converted,
// so the plain check of a text against its column does not apply to them.
const QStringList kExtentColumns = {schema::kEastFrom, schema::kEastTo, schema::kNorthFrom, schema::kNorthTo};

}  // namespace

// The state, the checks, the services and the list are kept by reference and must outlive the
// dialog. The lookups factory is moved in and may be empty; readRow then reads the row without
// checking it.
RecordEditor::RecordEditor(VeridaneState& state, CheckState& checks, Services& services, checks::CheckList& list,
                           LookupsFactory makeLookups, QWidget* parent)
    : QDialog(parent),
      mState(state),
      mChecks(checks),
      mServices(services),
      mList(list),
      mMakeLookups(std::move(makeLookups)) {
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  const int smallest = ui::twipsToPixels(EditorLayoutRules::kMinWindowSize, this);
  setMinimumSize(smallest, smallest);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildToolbar();
  layout->addWidget(mToolbar);
  mSplitter = new QSplitter(Qt::Horizontal, this);
  mSplitter->setObjectName(QStringLiteral("TEMPPIC"));
  mSplitter->setHandleWidth(ui::twipsToPixels(85, this));
  // The panels move when the bar is dropped, not while it is dragged.
  mSplitter->setOpaqueResize(false);
  mSplitter->setChildrenCollapsible(false);
  // Built before the right side so that the error panel is entry 0 of the splitter:
  // setErrorPanelWidth and errorPanelWidth read and write the sizes by that position.
  buildErrorPanel();
  auto* right = new QWidget(mSplitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  mTabs = new QTabBar(right);
  mTabs->setObjectName(QStringLiteral("Tab1"));
  mTabs->setExpanding(false);
  rightLayout->addWidget(mTabs);
  mScroll = new QScrollArea(right);
  mScroll->setObjectName(QStringLiteral("PIC1"));
  // The page stands 100 twips in from the top and left of the area, with as much to spare beyond it.
  mPageHolder = new QWidget;
  mPages = new QStackedWidget(mPageHolder);
  mScroll->setWidget(mPageHolder);
  mScroll->setWidgetResizable(false);
  mScroll->installEventFilter(this);  // the sheet grows and shrinks with the page area
  rightLayout->addWidget(mScroll, 1);
  mSplitter->addWidget(right);
  mSplitter->setStretchFactor(1, 1);
  mSplitter->setSizes({ui::twipsToPixels(EditorLayoutRules::kMaxPanelWidth, this), ui::twipsToPixels(8000, this)});
  // The position of the dropped bar is the panel's width in pixels. It goes to twips, through the
  // drop rule, and back through setErrorPanelWidth; setSizes does not emit splitterMoved, so the
  // slot does not call itself.
  connect(mSplitter, &QSplitter::splitterMoved, this,
          [this](int pos) { setErrorPanelWidth(EditorLayoutRules::panelWidthAfterDrop(twips(pos))); });
  layout->addWidget(mSplitter, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("PAGESTA"));
  status->setSizeGripEnabled(false);
  const char* designs[4] = {"当前记录数/总记录数", "项目名称", "项目状态", "日期"};
  for (int i = 0; i < 4; ++i) {
    mPanels[i] = new QLabel(QString::fromUtf8(designs[i]), status);
    mPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->addWidget(mPanels[i], i == 1 ? 2 : 1);
  }
  layout->addWidget(status);
  // The index is -1 when the strip has no tab. Pages and tabs are added in pairs by addPage, so a
  // tab's number is also its page's number.
  connect(mTabs, &QTabBar::currentChanged, this, [this](int tab) {
    if (tab < 0) return;
    mPages->setCurrentIndex(tab);
    fitPage();
    mTabKey = mTabs->tabData(tab).toString();
  });
}

RecordEditor::~RecordEditor() = default;

void RecordEditor::buildToolbar() {
  mToolbar = new QToolBar(this);
  mToolbar->setObjectName(QStringLiteral("Tool1"));
  mToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The actions are kept by key in mActions, and click() tells them apart by the same key. PRINT
  // has no branch there: it works through the menu that setPrintEntries hangs on it.
  mActions = addToolButtons(mToolbar,
                            {{"SAVE", "数据保存", "设置数据核对对象", QStyle::SP_DialogSaveButton},
                             {"REFLASH", "错误刷新", "重新刷新错误列表", QStyle::SP_BrowserReload},
                             {"FIRST", "首项目", "跳转到第一个项目", QStyle::SP_MediaSkipBackward},
                             {"LAST", "尾项目", "跳转到最后一个项目", QStyle::SP_MediaSkipForward},
                             {"PROV", "上一项目", "跳转到上一个项目", QStyle::SP_MediaSeekBackward},
                             {"NEXT", "下一项目", "跳转到下一个项目", QStyle::SP_MediaSeekForward},
                             {"PRINT", "表单打印", "输出项目表单", QStyle::SP_FileDialogDetailedView},
                             {"Track", "项目追溯", "", QStyle::SP_FileDialogContentsView},
                             {"EXIT", "返回", "退出数据核对操作,返回主界面", QStyle::SP_DialogCloseButton},
                             {"help", "帮助", "系统帮助信息", QStyle::SP_DialogHelpButton}},
                            [this](const QString& key) { click(key); });
  // 项目追溯 stays off until the screen is given a history window to open (DC_Modify turns it on).
  mActions.value(QStringLiteral("Track"))->setEnabled(false);
}

// Each entry is a key and a caption; an empty key makes a separator, and an empty list hides the
// print button altogether. The items join mActions under their keys so that toolAction can find
// them, which means a key must not repeat one of the toolbar's own, or it would take that button's
// place in the map.
void RecordEditor::setPrintEntries(const QList<QPair<QString, QString>>& entries) {
  QAction* print = mActions.value(QStringLiteral("PRINT"));
  if (entries.isEmpty()) {
    print->setVisible(false);
    return;
  }
  auto* menu = new QMenu(this);
  for (const auto& [key, caption] : entries) {
    if (key.isEmpty()) {
      menu->addSeparator();
      continue;
    }
    QAction* item = menu->addAction(caption);
    connect(item, &QAction::triggered, this, [this, key] {
      closePopups();
      printPage(key);
    });
    mActions.insert(key, item);
  }
  print->setMenu(menu);
  // InstantPopup opens the menu on a press of the button itself, so no separate arrow has to be
  // hit.
  if (auto* tool = qobject_cast<QToolButton*>(mToolbar->widgetForAction(print)))
    tool->setPopupMode(QToolButton::InstantPopup);
}

void RecordEditor::buildErrorPanel() {
  auto* panel = new QSplitter(Qt::Vertical, mSplitter);
  mPanel = panel;
  panel->setObjectName(QStringLiteral("PIC3"));
  panel->setChildrenCollapsible(false);
  panel->setOpaqueResize(false);
  panel->setHandleWidth(ui::twipsToPixels(EditorLayoutRules::kDividerHeight, this));
  panel->installEventFilter(this);
  auto* top = new QWidget(panel);
  // The list may be dropped small; the drop's own rule then holds it at 1500.
  top->setMinimumHeight(ui::twipsToPixels(EditorLayoutRules::kHeadingHeight, this));
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(0);
  auto* heading0 = new QPushButton(QStringLiteral("错 误 列 表"), top);
  heading0->setObjectName(QStringLiteral("LabelCOM_0"));
  heading0->setFixedHeight(ui::twipsToPixels(EditorLayoutRules::kHeadingHeight, this));
  topLayout->addWidget(heading0);
  mErrorList = new QListWidget(top);
  mErrorList->setObjectName(QStringLiteral("REG_LIST"));
  topLayout->addWidget(mErrorList, 1);
  connect(mErrorList, &QListWidget::currentRowChanged, this, &RecordEditor::errorClicked);
  auto* bottom = new QWidget(panel);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(2);
  auto* heading1 = new QPushButton(QStringLiteral("错 误 描 述"), bottom);
  heading1->setObjectName(QStringLiteral("LabelCOM_1"));
  heading1->setFixedHeight(ui::twipsToPixels(EditorLayoutRules::kHeadingHeight, this));
  bottomLayout->addWidget(heading1);
  const char* captions[4] = {"错误编号:", "字段名称:", "错误描述:", "修改方案:"};
  const int heights[4] = {225, 225, 645, 1785};
  // Heights are in twips. The number and the field name are held between a least and a greatest
  // height and have no scroll bar; the last box has the only stretch and takes whatever height the
  // panel has left.
  for (int i = 0; i < 4; ++i) {
    bottomLayout->addWidget(new QLabel(QString::fromUtf8(captions[i]), bottom));
    mErrTxt[i] = new QPlainTextEdit(bottom);
    mErrTxt[i]->setObjectName(QStringLiteral("ErrTXT_%1").arg(i));
    mErrTxt[i]->setReadOnly(true);
    mErrTxt[i]->setFrameStyle(QFrame::NoFrame);
    mErrTxt[i]->setStyleSheet(QStringLiteral("background-color: rgb(224,224,224);"));
    // At least one whole line of the box's font: the number and the field name are one line each.
    const int line = mErrTxt[i]->fontMetrics().height() + 2 * int(mErrTxt[i]->document()->documentMargin()) + 2;
    mErrTxt[i]->setMinimumHeight(std::max(ui::twipsToPixels(heights[i] + 60, this), line));
    if (i < 2) {
      mErrTxt[i]->setMaximumHeight(std::max(ui::twipsToPixels(heights[i] + 120, this), line));
      mErrTxt[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    bottomLayout->addWidget(mErrTxt[i], i == 3 ? 1 : 0);
  }
  // The list keeps its height as the panel grows or shrinks, but never comes closer than 2500 to
  // the panel's foot: the details below it keep that height less the heading and the divider.
  // (Never less than its boxes need, which would push the last of them out of the panel.)
  bottom->setMinimumHeight(std::max(
      ui::twipsToPixels(
          EditorLayoutRules::kDetailsReserve - EditorLayoutRules::kHeadingHeight - EditorLayoutRules::kDividerHeight,
          this),
      bottomLayout->minimumSize().height()));
  panel->setStretchFactor(0, 0);
  panel->setStretchFactor(1, 1);
  panel->setMinimumWidth(ui::twipsToPixels(EditorLayoutRules::kMinPanelWidth, this));
  panel->setMaximumWidth(ui::twipsToPixels(EditorLayoutRules::kMaxPanelWidth, this));
  // The position is the height of the upper part, heading included, so the heading is taken off to
  // get the list's height. Setting mListDropped ends the automatic half-height that eventFilter
  // keeps until then.
  connect(panel, &QSplitter::splitterMoved, this, [this](int pos) {
    mListDropped = true;
    setErrorListHeight(EditorLayoutRules::listHeightAfterDrop(twips(pos) - EditorLayoutRules::kHeadingHeight));
  });
  mSplitter->addWidget(panel);
}

// There are 1440 twips to the inch, so at 96 dots per inch 100 pixels give 100 * 1440 / 96 = 1500
// twips. The result is rounded to the nearest whole twip.
int RecordEditor::twips(int pixels) const {
  return int(std::lround(pixels * 1440.0 / logicalDpiY()));
}

// The width is in twips and passes the panel rule first. The sum of both sides is kept: with 1000
// pixels in all and a panel of 300, the page side gets 700. The floor of 0 covers a splitter
// narrower than the panel.
void RecordEditor::setErrorPanelWidth(int width) {
  const QList<int> sizes = mSplitter->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  const int panel = ui::twipsToPixels(EditorLayoutRules::panelWidth(width), this);
  mSplitter->setSizes({panel, std::max(0, total - panel)});
}

int RecordEditor::errorPanelWidth() const {
  return twips(mSplitter->sizes().value(0));
}

// The height is that of the list alone, in twips. The list shares its part of the splitter with
// the heading, so the heading's height is added before the sizes are set, and the lower part gets
// the rest without the divider.
void RecordEditor::setErrorListHeight(int height) {
  const int inner = twips(mPanel->height());
  const int list = EditorLayoutRules::listHeight(false, height, inner);
  const int top = ui::twipsToPixels(EditorLayoutRules::kHeadingHeight + list, this);
  const int total = mPanel->height() - mPanel->handleWidth();
  mPanel->setSizes({top, std::max(0, total - top)});
}

int RecordEditor::errorListHeight() const {
  return mErrorList->height() > 0 ? twips(mErrorList->height()) : 0;
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event) {
  // Until the clerk drops the divider the list takes half of the panel: the window opens maximised
  // after its first layout, and the half is meant of the panel as it then stands.
  if (watched == mScroll && event->type() == QEvent::Resize) fitPage();
  if (watched == mPanel && event->type() == QEvent::Resize && !mListDropped && mPanel->height() > 0) {
    // The sizes are set once the event loop is free again, since the splitter is still handling
    // its own resize here. The clerk may drop the divider in between, so the flag is tested a
    // second time when the timer fires.
    QTimer::singleShot(0, this, [this] {
      if (mListDropped) return;
      const int inner = twips(mPanel->height());
      const int top =
          ui::twipsToPixels(EditorLayoutRules::kHeadingHeight + EditorLayoutRules::listHeight(true, 0, inner), this);
      mPanel->setSizes({top, std::max(0, mPanel->height() - mPanel->handleWidth() - top)});
    });
  }
  // The event is only watched, not consumed, so the scroll area and the panel still handle their
  // own resize.
  return QDialog::eventFilter(watched, event);
}

// Sizes the current page and the holder around it. Called after each change of page or of the page
// area's size; at least one page must exist, because the size is read from the current one. Pages
// that are not an EditorSheet are not stretched and keep their own size.
void RecordEditor::fitPage() {
  QWidget* shown = mPages->currentWidget();
  const int margin = ui::twipsToPixels(EditorLayoutRules::kPageMargin, this);
  // A sheet grows into the room the page area leaves it, 100 twips kept on each side.
  if (auto* sheet = qobject_cast<EditorSheet*>(shown)) {
    // maximumViewportSize is the room as if no scroll bar were shown. Measuring the present
    // viewport instead would make the result depend on the bars that the last fit brought up.
    QSize room = mScroll->maximumViewportSize() - QSize(2 * margin, 2 * margin);
    // A sheet higher than the room scrolls down, and the bar takes its width across.
    if (room.height() < sheet->designSize().height()) room.rwidth() -= mScroll->verticalScrollBar()->sizeHint().width();
    const QSizeF stretch = sheet->stretchFor(room);
    sheet->setStretch(stretch.width(), stretch.height());
  }
  const QSize page = pageSize(shown);
  mPages->setGeometry(margin, margin, page.width(), page.height());
  mPageHolder->resize(page.width() + 2 * margin, page.height() + 2 * margin);
}

QAction* RecordEditor::toolAction(const QString& key) const {
  return mActions.value(key);
}

// The page goes in before the tab, because the first addTab makes that tab current at once and the
// handler of currentChanged then asks mPages for it. The key is not yet set at that moment, so
// mTabKey stays empty and the first display falls back to tab 0.
void RecordEditor::addPage(const QString& key, const QString& caption, QWidget* page) {
  page->resize(pageSize(page));
  mPages->addWidget(page);
  const int tab = mTabs->addTab(caption);
  mTabs->setTabData(tab, key);
  // A hidden tab strip does not tell its layout that it grew.
  mTabs->updateGeometry();
  if (tab == 0) fitPage();
}

QWidget* RecordEditor::page(int tab) const {
  return mPages->widget(tab);
}

// A number outside the strip is ignored. The page, the fit and the key are set here as well as in
// the handler of currentChanged, since choosing the tab that is already current emits no signal.
void RecordEditor::selectTab(int tab) {
  if (tab < 0 || tab >= mTabs->count()) return;
  mTabs->setCurrentIndex(tab);
  mPages->setCurrentIndex(tab);
  fitPage();
  mTabKey = mTabs->tabData(tab).toString();
}

qint16 RecordEditor::registerKind() const {
  return mList.kind();
}

// Needs the pages and fields to be in place, because Reload_Record fills them at once. The kind
// and the date stay the same for every project stepped to, so they are written once here;
// showStatus writes the other two panels.
void RecordEditor::start(const QString& editSerial) {
  mProjects = ProjectList::fromCheckList(mList, editSerial);
  Set_Nav_Buttons();
  Reload_Record();
  mPanels[2]->setText(kindText());
  mPanels[3]->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// The four step buttons follow the position in mProjects. With clean set, the screen also counts
// as stored: SAVE goes off and mModified is dropped. Without it, edits still pending keep their
// SAVE button.
void RecordEditor::Set_Nav_Buttons(bool clean) {
  const ProjectList::NavButtons nav = mProjects.navButtons();
  mActions.value(QStringLiteral("FIRST"))->setEnabled(nav.first);
  mActions.value(QStringLiteral("PROV"))->setEnabled(nav.previous);
  mActions.value(QStringLiteral("LAST"))->setEnabled(nav.last);
  mActions.value(QStringLiteral("NEXT"))->setEnabled(nav.next);
  if (!clean) return;
  mActions.value(QStringLiteral("SAVE"))->setEnabled(false);
  mModified = false;
}

// Filling the boxes from a record fires the same change signals as typing does. Without the test
// of mFilling each project would count as edited as soon as it is shown.
void RecordEditor::setModified() {
  if (mFilling) return;
  mModified = true;
  mActions.value(QStringLiteral("SAVE"))->setEnabled(true);
}

// A tick is watched through clicked, which setChecked does not emit, so only the clerk's own click
// counts. The signals of combos and text boxes also come from program changes, and for those
// setModified relies on mFilling.
void RecordEditor::watchBox(QWidget* box) {
  if (auto* combo = qobject_cast<QComboBox*>(box)) {
    connect(combo, &QComboBox::currentTextChanged, this, &RecordEditor::setModified);
  } else if (auto* tick = qobject_cast<QCheckBox*>(box)) {
    connect(tick, &QCheckBox::clicked, this, &RecordEditor::setModified);
  } else {
    forms::onBoxTextChange(box, this, [this] { setModified(); });
  }
}

// Marks are counted for each box: with a count of 2 the first call leaves 1 and the box stays in
// the map, and the second takes it out. A box without a mark is left alone.
void RecordEditor::unmarkBox(QWidget* box) {
  auto it = mMarks.find(box);
  if (it == mMarks.end()) return;
  if (--it.value() <= 0) mMarks.erase(it);
}

// The row is read before anything on screen is touched, so a failed read returns false with the
// old display intact. From there to the end mFilling is set, and it must be cleared on each way
// out added later, or edits would go unnoticed and error lines dead.
bool RecordEditor::Reload_Record() {
  ErrList errors;
  if (!readProject(errors)) return false;
  mFilling = true;
  clearMarks();
  resetCaptions();
  for (QPlainTextEdit* box : mErrTxt) box->clear();
  showProject(errors);
  // The remembered tab again, the first when none was chosen.
  int tab = 0;
  for (int i = 0; i < mTabs->count(); ++i)
    if (mTabs->tabData(i).toString() == mTabKey) {
      tab = i;
      break;
    }
  // selectTab writes the key of the tab it opens into mTabKey. If the remembered key has no tab,
  // tab 0 is shown, but the clerk's choice is put back and tried again at the next project.
  const QString remembered = mTabKey;
  selectTab(tab);
  if (!remembered.isEmpty()) mTabKey = remembered;
  // Called with mFilling still set: it turns SAVE off and clears mModified, so the freshly filled
  // project starts as unedited.
  Set_Nav_Buttons();
  mFilling = false;
  return true;
}

// Codes that the catalogue does not hold are skipped, so the result can be shorter than the list
// of codes found. The returned pointers lead into mChecks.gErrCatalog and hold only as long as
// that catalogue is not changed. Each line's text carries its catalogue index, which errorClicked
// reads back.
QList<const ErrDesc*> RecordEditor::fillErrorList(const ErrList& errors) {
  QList<const ErrDesc*> entries;
  const QSignalBlocker quiet(mErrorList);
  mErrorList->clear();
  for (const QString& code : errors.gErrFound) {
    const int index = Find_Err_Index(mChecks.gErrCatalog, code);
    if (index < 0) continue;
    const ErrDesc& entry = mChecks.gErrCatalog.at(index);
    auto* item = new QListWidgetItem(errorListLine(entry, index), mErrorList);
    item->setForeground(levelColour(entry.errType));
    entries << &entry;
  }
  // With no current row, a click on any line, the first included, is a change of row and so
  // reaches errorClicked. The signals are still blocked here, so nothing is shown yet.
  mErrorList->setCurrentRow(-1);
  return entries;
}

void RecordEditor::showStatus(const QString& name) {
  // The position counts from 0 and is shown from 1: position 0 of 12 reads "第1个 / 共12个 项目".
  mPanels[0]->setText(QStringLiteral("第%1个 / 共%2个 项目").arg(mProjects.current() + 1).arg(mProjects.count()));
  mPanels[1]->setText(name);
}

void RecordEditor::resetCaptions() {
  for (QLabel* label : mCaptions) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(false);
    label->setFont(font);
  }
}

// A caption belongs to a field through its tooltip: with exact the two must be equal, otherwise
// captionNames decides. An invalid colour leaves the colour as it is, so a caption can be made
// bold without losing the colour of its error; several captions may match one field.
void RecordEditor::markCaptions(const QString& field, const QColor& colour, bool bold, bool exact) {
  for (QLabel* label : mCaptions) {
    const bool names = exact ? label->toolTip() == field : captionNames(label->toolTip(), field);
    if (!names) continue;
    if (colour.isValid()) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, colour);
      label->setPalette(palette);
    }
    if (bold) {
      QFont font = label->font();
      font.setBold(true);
      label->setFont(font);
    }
  }
}

// Row -1 means no line is chosen. Only the bold type of the last click is taken back; the colours
// mark all errors of the project and stay until resetCaptions.
void RecordEditor::errorClicked(int row) {
  if (row < 0 || mFilling) return;
  for (QLabel* label : mCaptions) {
    QFont font = label->font();
    font.setBold(false);
    label->setFont(font);
  }
  const int index = errorIndexOfLine(mErrorList->item(row)->text());
  if (index < 0 || index >= mChecks.gErrCatalog.size()) return;
  const ErrDesc& entry = mChecks.gErrCatalog.at(index);
  // A negative tab means there is no page to turn to; the details of the error are still filled in
  // below.
  const int tab = showErrorPlace(entry);
  if (tab >= 0) selectTab(tab);
  mErrTxt[0]->setPlainText(entry.code + QStringLiteral("  [") + levelWord(entry.errType) + u']');
  mErrTxt[1]->setPlainText(entry.field);
  mErrTxt[2]->setPlainText(entry.description);
  mErrTxt[3]->setPlainText(entry.fix);
}

// True means the caller may go on: nothing was edited, the clerk declined to save, or the save
// succeeded. Declining does not clear mModified; the reload that follows does.
bool RecordEditor::Ask_Save() {
  if (!mModified) return true;
  if (!ui::askYesNo(this, QStringLiteral("是否保存数据？"), QStringLiteral("信息提示"))) return true;
  // A refused check or a failed save keeps the project and its edits on screen.
  return checkInput() && saveProject();
}

// The question comes before the move, because after moveTo the current serial of mProjects names a
// different project from the one on screen.
void RecordEditor::step(const QString& key) {
  if (!Ask_Save()) return;
  if (key == u"FIRST") mProjects.moveTo(0);
  if (key == u"LAST") mProjects.moveTo(mProjects.count() - 1);
  if (key == u"PROV") mProjects.moveTo(mProjects.current() - 1);
  if (key == u"NEXT") mProjects.moveTo(mProjects.current() + 1);
  // The buttons follow the position even when the project could not be read.
  if (!Reload_Record()) Set_Nav_Buttons(false);
}

// SAVE runs check, write and reload in that order; the reload shows the row as the database now
// holds it. Each step that fails ends the branch and leaves the screen as it is.
void RecordEditor::click(const QString& key) {
  closePopups();
  if (key == u"SAVE") {
    if (!checkInput()) return;
    if (!saveProject()) return;  // the edits stay, and SAVE with them
    Reload_Record();
  } else if (key == u"REFLASH") {
    if (Ask_Save()) Reload_Record();
  } else if (key == u"FIRST" || key == u"LAST" || key == u"PROV" || key == u"NEXT") {
    step(key);
  } else if (key == u"Track") {
    traceProject();
  } else if (key == u"EXIT") {
    close();
  } else if (key == u"help") {
    ui::HelpWindow::showContext(helpContext());
  }
}

// For a project that is no longer to be edited. mModified is cleared first so that no question is
// asked about it, then its row leaves both the check list and mProjects. If dropCurrent returns
// false, the editor closes; otherwise the project now current is shown.
void RecordEditor::dropCurrentProject() {
  mModified = false;
  const QString serial = mProjects.currentSerial().toText();
  mList.removeRowOfSerial(serial);
  if (!mProjects.dropCurrent()) {
    mClosing = true;
    close();
    return;
  }
  Reload_Record();
}

// The close event of a QDialog calls reject, so returning early keeps the window open. mClosing
// skips the question when dropCurrentProject closes the editor.
void RecordEditor::reject() {
  // The close box, Esc and 返回 all leave here: unsaved edits are asked about first.
  if (!mClosing && !Ask_Save()) return;
  QDialog::reject();
}

// Gives null for a field that has not been placed on a sheet, so callers test the result before
// they use it.
QWidget* RecordEditor::box(const QString& array, int index) const {
  return mBoxes.value(boxKey(array, index));
}

// Takes ownership of the table. It must come before placeSheet and before any helper that walks
// the rows, as they use mFields without testing it.
void RecordEditor::setFields(std::unique_ptr<forms::FieldTable> fields) {
  mFields = std::move(fields);
}

void RecordEditor::placeSheet(EditorSheet* sheet, int page) {
  const QList<QWidget*> boxes = sheet->placeBoxes(*mFields, page);
  int i = 0;
  for (const forms::FieldSpec& row : mFields->rows()) {
    // The boxes come back without their keys and are matched to the rows by order alone, so this
    // test must pass the same rows as placeBoxes. If the second of three rows on the page has an
    // empty rectangle, boxes 0 and 1 belong to the first and third rows.
    if (row.page != page || row.rect.isEmpty()) continue;
    mBoxes.insert(boxKey(row.array, row.index), boxes.at(i++));
  }
  for (QWidget* widget : boxes) watchBox(widget);
  addCaptions(sheet->captions());
}

// The sketch page and the coordinates page share one grid, and whichever is built first creates
// it. The grid has no parent until buildCoordsPage puts it on its page. The captions above the
// sketch are an ordinary sheet, so its boxes are registered and watched like the others.
AreaSketchPage* RecordEditor::buildAreaPage(const SheetLayout& captions, int page) {
  if (!mGrid) mGrid = new AreaFlexGrid;
  mSketch = new AreaSketchPage(mGrid->rows(), mServices.sketchOptions);
  auto* top = new EditorSheet(captions, mSketch);
  top->setObjectName(QStringLiteral("AreaCaptions"));
  top->setAutoFillBackground(false);
  ui::placeInTwips(top, 0, 0, 8250, 1380);
  placeSheet(top, page);
  connect(mGrid, &AreaFlexGrid::sketchDue, mSketch, &AreaSketchPage::redraw);
  return mSketch;
}

QWidget* RecordEditor::buildCoordsPage() {
  if (!mGrid) mGrid = new AreaFlexGrid;
  auto* coords = new QWidget;
  coords->setObjectName(QStringLiteral("KnPic_4"));
  auto* format = new QLabel(QStringLiteral("坐标格式:"), coords);
  ui::placeInTwips(format, 210, 200, 1000, 300);
  mAreaCom = new QComboBox(coords);
  mAreaCom->setObjectName(QStringLiteral("AREACOM"));
  mAreaCom->addItems({QStringLiteral("直角坐标"), QStringLiteral("经纬坐标")});
  ui::placeInTwips(mAreaCom, 1210, 180, 1600, 300);
  mOverlapCmd = new QPushButton(QStringLiteral("重叠简图"), coords);
  mOverlapCmd->setObjectName(QStringLiteral("OverlapCmd"));
  mOverlapCmd->hide();
  ui::placeInTwips(mOverlapCmd, 3100, 150, 1200, 360);
  auto* readFile = new QPushButton(QStringLiteral("读 入 数 据"), coords);
  readFile->setObjectName(QStringLiteral("ReadC"));
  readFile->hide();
  ui::placeInTwips(readFile, 4400, 150, 1200, 360);
  connect(readFile, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("读 入 数 据"), QString(),
                                                      QStringLiteral("文本文件 (*.txt);;所有文件 (*.*)"));
    if (!path.isEmpty()) readCoordFile(path);
  });
  mGrid->setParent(coords);
  ui::placeInTwips(mGrid, 210, 650, 6675, 7215);
  // A plain widget without a layout has no valid size hint, so pageSize falls back on the size
  // given here; the page needs it before addPage.
  coords->resize(ui::twipsToPixels(8250), ui::twipsToPixels(9000));
  coords->setMinimumSize(coords->size());
  // activated comes only from the clerk's choice. The index that formatFound sets on the next
  // connection therefore does not travel back into the grid as a new choice.
  connect(mAreaCom, &QComboBox::activated, mGrid, &AreaFlexGrid::AREACOM_Click);
  connect(mGrid, &AreaFlexGrid::formatFound, mAreaCom, &QComboBox::setCurrentIndex);
  connect(mGrid, &AreaFlexGrid::MarkChanged, this, &RecordEditor::setModified);
  // Opens the overlaps that the last readRow kept in mOverlaps, so they belong to the project as
  // it was read, not to edits made in the grid since.
  connect(mOverlapCmd, &QPushButton::clicked, this, [this] {
    checks::Check_Map sketch(mOverlaps, nullptr, this);
    sketch.exec();
  });
  return coords;
}

bool RecordEditor::readCoordFile(const QString& path) {
  const TextFile::ReadResult file = TextFile::readLines(path);
  if (!file.result.ok()) {
    ui::warning(this, file.result.message, QStringLiteral("错误"));
    return false;
  }
  // The lines are joined with nothing between them, so "1,2," and "3,4" become "1,2,3,4": a line
  // break separates no values, and the file has to carry its own separators.
  if (!mGrid->readAreaText(file.lines.join(QString()))) {
    ui::warning(this, QStringLiteral("文件中没有可以读入的坐标数据..."), QStringLiteral("错误"));
    return false;
  }
  // As in showGrid, the format can be chosen only while the grid holds no rows.
  mAreaCom->setEnabled(false);
  if (mSketch) mSketch->redraw();
  return true;
}

void RecordEditor::addDistrictButton(EditorSheet* sheet, const QRectF& twips, QWidget* districtBox) {
  auto* button = new QPushButton(QStringLiteral(">>"), sheet);
  button->setObjectName(QStringLiteral("KnCmd_2"));
  ui::placeInTwips(button, twips);
  connect(button, &QPushButton::clicked, this, [this, sheet, districtBox] {
    auto* line = qobject_cast<QLineEdit*>(districtBox);
    // The connection is tested at the click, not when the button is made. Without one, or when the
    // box is not a line edit, the button does nothing.
    if (!mState.gMainConn || !line) return;
    line->setFocus();
    auto* picker = new forms::DistrictPicker(*mState.gMainConn, line, mState.gUnitCode, sheet);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->init_tvw1();
    picker->dropDownUnderBox();
  });
}

// Reads the current project's row, runs the given check over it and keeps it in mRecord. A missing
// connection, a failed read and a vanished row each show a message and return false, leaving
// mRecord and mOverlaps as they were.
bool RecordEditor::readRow(const QString& table, const QString& orderBy, ErrList& errors, RowCheck check) {
  const auto lost = [this] {
    ui::notify(this, QStringLiteral("无法取得该项目信息,可能已经被删除,请退出后刷新列表..."), ui::MsgIcon::Information,
               QStringLiteral("错误"));
    return false;
  };
  if (!mState.gMainConn) return lost();
  const db::ReadResult<std::optional<db::Record>> read =
      casestore::RecordStore(*mState.gMainConn, table)
          .read({qint32(mProjects.currentSerial().value()), std::nullopt}, orderBy);
  if (!read.ok()) {
    reportDbFailure(QStringLiteral("无法取得该项目信息..."), read.error());
    return false;
  }
  if (!*read) return lost();
  const db::Record& row = **read;
  // The check may add to this list, so it is emptied first; otherwise the overlaps of the project
  // shown before would be copied into mOverlaps with the new ones.
  mChecks.gOverlapList.clear();
  if (mMakeLookups) {
    // The mode picks one of the parameter sets 1 to 3. A value outside that range uses set 2: a
    // gWorkMode of 0 or 7 reads gCheckPara[2].
    const int mode = mState.gWorkMode >= 1 && mState.gWorkMode <= 3 ? mState.gWorkMode : 2;
    const std::unique_ptr<checks::CheckLookups> lookups = mMakeLookups();
    const checks::RecordCheckContext context{mChecks.gErrEnabled, mChecks.gCheckPara[size_t(mode)], *lookups};
    check(context, row, errors);
  }
  mOverlaps = mChecks.gOverlapList;
  mRecord = row;
  return true;
}

bool RecordEditor::finishSave(const db::DbResult& saved) {
  if (!saved.ok) {
    // Nothing was written: the edits, their marks and SAVE stay for another try.
    reportDbFailure(QStringLiteral("保存项目信息失败..."), saved);
    return false;
  }
  clearMarks();
  Set_Nav_Buttons();
  return true;
}

void RecordEditor::reportDbFailure(const QString& text, const db::DbResult& failure) {
  const QString driver = db::errorText(failure);
  // The box comes first: a log that cannot be written must not hide the failure itself.
  ui::notify(this, text + u'\n' + driver, ui::MsgIcon::Critical, QStringLiteral("错误"));
  // simplified turns the line breaks in the driver's text into single blanks, so they do not split
  // the log entry.
  files::OperationLog(files::OperationLog::defaultPath()).WriteLog(text + driver.simplified());
}

// Emptying combos and text boxes fires the signals that watchBox connected, so this belongs inside
// a fill, while mFilling is set. Fields without a placed box are passed over.
void RecordEditor::clearBoxes() {
  for (const forms::FieldSpec& row : mFields->rows()) {
    QWidget* widget = box(row.array, row.index);
    if (auto* tick = qobject_cast<QCheckBox*>(widget))
      tick->setChecked(false);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
      combo->setCurrentIndex(-1), combo->setEditText(QString());
    else if (widget)
      forms::setBoxText(widget, QString());
  }
}

void RecordEditor::showTextBoxes(const QString& array, const QString& table) {
  // For a table the schema does not know, every column counts as not long, so all boxes are filled
  // in the first pass and the second finds none.
  const db::TableDef* def = db::schemaTable(table);
  // Long texts after the others, as they are read last.
  for (const bool longTexts : {false, true}) {
    for (const forms::FieldSpec& row : mFields->rows()) {
      QWidget* widget = box(row.array, row.index);
      if (row.array != array || !widget) continue;
      const db::ColumnDef* column = def ? def->column(row.column) : nullptr;
      if ((column && column->type == db::ColumnType::Memo) != longTexts) continue;
      // The project type is stored as a code but shown as its text. markTextBoxes leaves this
      // column out for that reason, since the box would differ from the record each time.
      if (row.column == schema::kProjectType) {
        const auto text = Code_To_Text(mState, row.column, mRecord.text(row.column));
        if (!text) ui::critical(this, db::errorText(text.error()), QStringLiteral("错误"));
        forms::setBoxText(widget, *text);
      } else
        forms::setBoxText(widget, shownText(table, mRecord, row.column));
    }
  }
}

void RecordEditor::showMineral(QComboBox* combo, const QString& unitTip, const QString& totalTip) {
  const QString value = mRecord.text(schema::kMainMineral);
  if (mState.gMainConn) {
    const auto read = glossary::GetDesignScaleUnit(*mState.gMainConn, value);
    if (!read) ui::critical(this, db::errorText(read.error()), QStringLiteral("错误"));
    const QString& unit = *read;
    for (QLabel* label : mCaptions) {
      if (label->toolTip() == unitTip) label->setText(unit);
      // The total carries the unit without its last two characters: "万吨/年" becomes "万吨". A unit of
      // two characters or fewer leaves the caption as it is.
      if (label->toolTip() == totalTip && unit.size() > 2) label->setText(unit.chopped(2));
    }
  }
  combo->clear();
  // A stored "0" counts as no mineral and leaves the combo empty. Any other code becomes the only
  // entry, with its name from the cache, or 未知 when the cache has none.
  const QString code = value == u"0" ? QString() : value;
  if (code.isEmpty()) return;
  const QString name = glossary::GetMineralName(mState.gMineralCache, code);
  combo->addItem(code + u' ' + (name.isEmpty() ? QStringLiteral("未知") : name));
  combo->setCurrentIndex(0);
}

// Shows the coordinates of mRecord, so the row must have been read first. The overlap button is
// hidden again for each project, and the sketch is redrawn only if its page was built.
void RecordEditor::showGrid() {
  mGrid->Init_Area_Flex(mRecord.value(schema::kAreaCoords));
  mAreaCom->setEnabled(mGrid->DataRows() == 0);
  mOverlapCmd->hide();
  if (mSketch) mSketch->redraw();
}

// Marks the boxes whose text no longer matches mRecord. It has to run before checkMarkedTexts,
// which looks at marked boxes only.
void RecordEditor::markTextBoxes(const QString& array, const QString& table) {
  for (const forms::FieldSpec& row : mFields->rows()) {
    QWidget* widget = box(row.array, row.index);
    if (row.array != array || !widget || row.column == schema::kProjectType) continue;
    if (textDiffers(table, mRecord, row.column, forms::boxText(widget))) markBox(widget);
  }
}

// Only marked boxes are checked, so an odd value already stored does not block the saving of other
// fields. The first refusal is shown and ends the check.
bool RecordEditor::checkMarkedTexts(const QString& array, const QString& table, bool columnFirst) {
  // By the boxes' numbers, whatever the order of the pages: of two wrong boxes the lower is named.
  std::vector<const forms::FieldSpec*> boxes;
  for (const forms::FieldSpec& row : mFields->rows())
    if (row.array == array) boxes.push_back(&row);
  // A stable sort keeps boxes with the same number in the order of the field table.
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const forms::FieldSpec* a, const forms::FieldSpec* b) { return a->index < b->index; });
  for (const forms::FieldSpec* row : boxes) {
    QWidget* widget = box(row->array, row->index);
    if (!widget || !marked(widget) || kExtentColumns.contains(row->column)) continue;
    const QString refusal = inputRefusal(table, row->column, forms::boxText(widget), columnFirst);
    if (refusal.isEmpty()) continue;
    ui::notify(this, refusal, ui::MsgIcon::Warning, QStringLiteral("错误"));
    return false;
  }
  return true;
}

// False means the grid was refused and the save must stop; true covers both an unchanged grid,
// which gets no mark, and a changed one that passed. Coordinates edited and then put back to the
// stored text count as unchanged.
bool RecordEditor::markGrid() {
  // The grid counts only when it was edited since the display: a stored text it cannot read stays.
  if (!mGrid->edited() || mGrid->Grid_To_Area_Str() == mRecord.text(schema::kAreaCoords)) return true;
  if (!checks::Check_Area_Grid(mGrid->rows(), 2, this)) return false;
  markBox(mGrid);
  return true;
}

// A printer set from outside is used first; otherwise one is made at the first print and kept. The
// screen's stretch is noted before the sheet goes to its designed size and put back once it is
// printed.
void RecordEditor::printSheet(EditorSheet* sheet, const QString& pageName) {
  if (!mPrinter && !mOwnPrinter) mOwnPrinter = std::make_unique<printing::ProgramPrinter>();
  // The paper takes the sheet as designed, whatever room it has on screen.
  const QSizeF stretch(sheet->stretchAcross(), sheet->stretchDown());
  sheet->setStretch(1, 1);
  Print_Data_Sheet(mPrinter ? *mPrinter : *mOwnPrinter, sheet, &sheet->layout(), {}, pageName, this);
  sheet->setStretch(stretch.width(), stretch.height());
}

void RecordEditor::printSketchPage() {
  if (!mPrinter && !mOwnPrinter) mOwnPrinter = std::make_unique<printing::ProgramPrinter>();
  // The page draws no sketch of its own while it prints.
  mSketch->setPrinting(true);
  // The sketch is drawn afresh from the grid's rows onto the printer's target, not copied from the
  // screen. The function refers to this dialog and is a local, so it is good only for the length
  // of the print call below.
  const auto sketch = [this](QPainter& painter, const SketchTarget& target) {
    SketchState state;
    Draw_Area_Sketch(painter, mGrid->rows(), AreaSketchPage::boxText(), mServices.sketchOptions, target, state);
  };
  Print_Data_Sheet(mPrinter ? *mPrinter : *mOwnPrinter, mSketch, nullptr, sketch, QStringLiteral("区域简图"), this);
  mSketch->setPrinting(false);
}

}  // namespace veridane::editing
