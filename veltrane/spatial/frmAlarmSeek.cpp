/*
 * Lets the user name a district and runs the batch boundary check on it. The entry line holds a
 * code, a space and a name path; the tree is one way to fill it, and the query reads the code back
 * from that text. The tree loads in two stages: provinces and prefectures when it is first opened,
 * counties when their prefecture is first expanded. Node keys carry the level as a letter, A, B or
 * C, followed by the code digits, and both the expansion and the choice of a node rely on that
 * form.
 */
#include "veltrane/spatial/frmAlarmSeek.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace spatial {

namespace {

const int kKeyRole = Qt::UserRole;

QTreeWidgetItem* addNode(QTreeWidgetItem* parent, QTreeWidget* tree, const QString& key, const QString& text) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  node->setText(0, text);
  node->setData(0, kKeyRole, key);
  return node;
}

// Walks the whole tree and returns the first node with this key, or null, which callers use to
// drop rows whose parent is absent.
QTreeWidgetItem* findKey(QTreeWidget* tree, const QString& key) {
  QTreeWidgetItemIterator it(tree);
  for (; *it; ++it)
    if ((*it)->data(0, kKeyRole).toString() == key) return *it;
  return nullptr;
}

}  // namespace

frmAlarmSeek::frmAlarmSeek(const AlarmSeekContext& context, QWidget* parent) : QDialog(parent), mContext(context) {
  setWindowTitle(QStringLiteral("矿区越界检查"));
  setProperty("helpContext", kHelpContext);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(ui::twipsToPixels(4515), ui::twipsToPixels(2280));
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  ui::placeInTwips(frame, 216, 192, 4188, 876);
  auto* label = new QLabel(QStringLiteral("输入发证机关代码"), frame);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);  // two lines, as its height allows
  ui::placeInTwips(label, 144, 288, 1020, 420);
  Text1 = new QLineEdit(context.district.unitCode, frame);
  ui::placeInTwips(Text1, 1224, 288, 2508, 312);
  auto* more = new QPushButton(QStringLiteral(".."), frame);
  ui::placeInTwips(more, 3816, 312, 252, 252);
  auto* hint = new QLabel(QStringLiteral("按【发证机关代码】全库搜索越界记录。"), this);
  hint->setStyleSheet(QStringLiteral("color: #008080"));
  hint->setWordWrap(true);
  ui::placeInTwips(hint, 264, 1200, 2508, 444);
  PBar1 = new QProgressBar(this);
  PBar1->hide();
  ui::placeInTwips(PBar1, 240, 1392, 4140, 204);
  QFont font(QStringLiteral("宋体"), 10.5);
  auto* query = new QPushButton(QStringLiteral("查询"), this);
  query->setFont(font);
  ui::placeInTwips(query, 2280, 1752, 900, 300);
  auto* quit = new QPushButton(QStringLiteral("退出"), this);
  quit->setFont(font);
  ui::placeInTwips(quit, 3408, 1752, 900, 300);
  TreeView1 = new QTreeWidget(this);
  TreeView1->setHeaderHidden(true);
  TreeView1->hide();
  // The tree is a child of the dialog but the entry sits inside the frame, so the frame's offset
  // is added: 216 + 1224 puts the left edge under the entry, and 192 + 288 + 312 + 50 = 842 puts
  // the top 50 twips below it.
  ui::placeInTwips(TreeView1, 1224 + 216, 192 + 288 + 312 + 50, 2508, 1332);
  connect(more, &QPushButton::clicked, this, [this] {
    // The code table is read on the first opening; later openings reuse the nodes.
    if (TreeView1->topLevelItemCount() == 0) init_tvw1();
    TreeView1->show();
    TreeView1->raise();
    TreeView1->setFocus();
  });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { chooseNode(node); });
  connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { expandNode(node); });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
    TreeView1->hide();
    Text1->setFocus();
  });
  // The window closes after the query whatever the outcome, once any message has been dismissed.
  // runQuery itself leaves it open for other callers.
  connect(query, &QPushButton::clicked, this, [this] {
    runQuery();
    close();
  });
  connect(quit, &QPushButton::clicked, this, &QDialog::close);
}

// Builds the upper levels in a single pass, which works because the rows come in code order: the
// root row precedes the provinces, and 110000 precedes 110100. A code ending in 0000 becomes a
// province with key A11, another one ending in 00 a prefecture with key B1101.
void frmAlarmSeek::init_tvw1() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const db::DbResult read = mContext.district.mainConn->forEachRow(
      QStringLiteral("select * from 行政区代码 WHERE RIGHT(代码,2)='00' ORDER BY 代码;"),
      [this](const db::Record& row) {
        const QString code = row.text(QStringLiteral("代码")).trimmed();
        const QString name = row.text(QStringLiteral("名称"));
        if (code.startsWith(QStringLiteral("20")) || code.startsWith(QStringLiteral("30"))) return true;
        if (code.endsWith(QStringLiteral("0000"))) {
          if (code.startsWith(QStringLiteral("10")))
            addNode(nullptr, TreeView1, QStringLiteral("root"), QStringLiteral("Ostrovar"));
          else if (QTreeWidgetItem* root = findKey(TreeView1, QStringLiteral("root")))
            addNode(root, TreeView1, QStringLiteral("A") + code.left(2), name);
          return true;
        }
        if (QTreeWidgetItem* province = findKey(TreeView1, QStringLiteral("A") + code.left(2))) {
          QTreeWidgetItem* prefecture = addNode(province, TreeView1, QStringLiteral("B") + code.left(4), name);
          // The dummy child gives the prefecture an expand arrow and marks its counties as not yet
          // read. The counter keeps the dummy keys distinct.
          addNode(prefecture, TreeView1, QStringLiteral("C") + QString::number(mPlaceholders++),
                  QStringLiteral("NULL"));
        }
        return true;
      });
  // The cursor is restored before any error box, so the user does not answer it under a wait
  // cursor.
  QApplication::restoreOverrideCursor();
  if (!read) ui::critical(this, db::errorText(read));
}

void frmAlarmSeek::expandNode(QTreeWidgetItem* node) {
  // Nodes without the dummy child, such as provinces or prefectures already filled, have nothing
  // to load.
  if (node->childCount() == 0 || node->child(0)->text(0) != u"NULL") return;
  delete node->takeChild(0);
  // Dropping the level letter turns B1101 into 1101, which selects the counties whose codes begin
  // with it.
  const QString prefix = node->data(0, kKeyRole).toString().mid(1);
  const db::DbResult read = mContext.district.mainConn->forEachRow(
      QStringLiteral("select * from 行政区代码 WHERE RIGHT(代码,2)<>'00' AND LEFT(代码,4)=? ORDER BY 代码;"), {prefix},
      [&](const db::Record& row) {
        addNode(node, TreeView1, QStringLiteral("C") + row.text(QStringLiteral("代码")).trimmed(),
                row.text(QStringLiteral("名称")));
        return true;
      });
  if (!read) ui::critical(this, db::errorText(read));
}

void frmAlarmSeek::chooseNode(QTreeWidgetItem* node) {
  const QString key = node->data(0, kKeyRole).toString();
  if (key == u"root") {
    Text1->setText(QStringLiteral("100000 ") + node->text(0).trimmed());
    return;
  }
  // Pads the digits to six: A11 gives 110000 and B1101 gives 110100, while a county key is already
  // full length. After the first padding the second test no longer matches.
  QString code = key.mid(1);
  if (code.size() == 2) code += QStringLiteral("0000");
  if (code.size() == 4) code += QStringLiteral("00");
  QString path;
  // Climbing to the root while prepending gives the names from province down to the chosen node,
  // without separators and without the root's own name.
  for (QTreeWidgetItem* n = node; n && n->data(0, kKeyRole).toString() != u"root"; n = n->parent())
    path.prepend(n->text(0));
  Text1->setText(code + QLatin1Char(' ') + path);
}

void frmAlarmSeek::runQuery() {
  const qint32 code = districtCodeOf(Text1->text());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const BoundAllOutcome outcome =
      Check_Bound_All(mContext.district, code, mContext.hitFile, [this](int value, int maximum) {
        // The maximum is set first because QProgressBar ignores a value outside its current range.
        PBar1->setMaximum(maximum);
        PBar1->setValue(value);
        PBar1->show();
      });
  PBar1->hide();
  QApplication::restoreOverrideCursor();
  switch (outcome.result) {
    case BoundAllResult::Passed:
      ui::information(this, QStringLiteral("未检查出跨界矿区！检验通过。"), QStringLiteral("提示"));
      break;
    // Here the result is shown through the callback, from the hit file whose path was passed to
    // the check, and no message appears.
    case BoundAllResult::Failed:
      if (mContext.showResult) mContext.showResult();
      break;
    case BoundAllResult::DistrictMissing:
    case BoundAllResult::Error:
      ui::notify(this, outcome.message, ui::MsgIcon::Critical, QStringLiteral("提示"));
      break;
  }
}

}  // namespace spatial
