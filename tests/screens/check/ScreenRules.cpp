#include "ScreenRules.h"

#include "SheetCells.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <optional>

namespace screencheck {

namespace {

QString size(const QSize& s) {
  return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}
QString rect(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Widgets whose children are Qt's own parts, placed by the widget itself.
bool keepsItsOwnParts(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QTabBar*>(w) || qobject_cast<const QScrollBar*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QToolBar*>(w) ||
         qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMdiSubWindow*>(w);
}

// The containers of a scroll area's bars are placed by the area.
bool isScrollBarContainer(const QWidget* w) {
  return w->objectName().startsWith(QLatin1String("qt_scrollarea_")) &&
         w->objectName() != QLatin1String("qt_scrollarea_viewport");
}

// What a clerk reads on a window: captions, boxes, lists of choices and buttons with words.
bool isReadOut(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return !label->text().isEmpty();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return !button->text().isEmpty();
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

bool isInput(const QWidget* w) {
  if (qobject_cast<const QToolButton*>(w) && qobject_cast<const QToolBar*>(w->parentWidget())) return false;
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractItemView*>(w);
}

// A window of fixed size (or made as one) that the window manager frames: its title bar offers
// minimise and maximise whatever the window's flags ask for.
bool offersMinMax(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return false;
  if (w->windowFlags().testFlag(Qt::FramelessWindowHint)) return false;
  return w->minimumSize() == w->maximumSize() || w->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

// --- text fit -------------------------------------------------------------------------------------

QString strippedMnemonic(QString text) {
  text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// Where the glyphs of a text fall when it is drawn into room with the flags: the text's box as the
// font lays it out, less the blank the font leaves above and below the glyphs (and, on one line,
// beside them). CJK faces leave much of their line height blank, so a box a pixel shorter than the
// line still shows every glyph whole.
QRect inkRect(const QFontMetrics& fm, const QRect& room, int flags, const QString& text) {
  QRect block = fm.boundingRect(room, flags, text);
  QString plain = (flags & Qt::TextShowMnemonic) ? strippedMnemonic(text) : text;
  const bool oneLine = !plain.contains(u'\n') && !(flags & Qt::TextWordWrap);
  plain.replace(u'\n', u' ');
  const QRect tight = fm.tightBoundingRect(plain);
  if (tight.isEmpty()) return {};
  block.adjust(0, std::max(0, fm.ascent() + tight.top()), 0, -std::max(0, fm.descent() - tight.bottom() - 1));
  if (oneLine)
    block.adjust(std::max(0, tight.left()), 0, -std::max(0, fm.horizontalAdvance(plain) - tight.right() - 1), 0);
  return block;
}

std::optional<QString> inkOutside(const QFontMetrics& fm, const QRect& room, int flags, const QString& text) {
  const QRect ink = inkRect(fm, room, flags, text);
  if (ink.isEmpty() || room.contains(ink)) return std::nullopt;
  return QStringLiteral("glyphs at %1 in %2").arg(rect(ink), rect(room));
}

// The same for the texts that boxes, lists and grid headings draw on a line of their own: across,
// where the glyphs fall; upright, only whether the glyphs' height fits the room (such a line is
// placed with the face's whole line height, whose blank above the glyphs the CJK faces make large).
std::optional<QString> lineInkOutside(const QFontMetrics& fm, const QRect& room, int flags, const QString& text) {
  const QRect ink = inkRect(fm, room, flags, text);
  if (ink.isEmpty()) return std::nullopt;
  if (ink.left() >= room.left() && ink.right() <= room.right() && ink.height() <= room.height()) return std::nullopt;
  return QStringLiteral("glyphs at %1 in %2").arg(rect(ink), rect(room));
}

std::optional<QString> labelCut(const QLabel* label) {
  const QString text = label->text();
  if (text.isEmpty()) return std::nullopt;
  if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
    return std::nullopt;
  const QFontMetrics fm = label->fontMetrics();
  const int m = label->margin();
  QRect room = label->contentsRect().adjusted(m, m, -m, -m);
  int indent = label->indent();
  if (indent < 0 && label->frameWidth() > 0) indent = fm.horizontalAdvance(u'x') / 2;
  if (indent > 0) {
    if (label->alignment() & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (label->alignment() & Qt::AlignRight) room.setRight(room.right() - indent);
  }
  int flags = int(label->alignment());
  if (label->buddy()) flags |= Qt::TextShowMnemonic;
  if (label->wordWrap()) flags |= Qt::TextWordWrap;
  return inkOutside(fm, room, flags, text);
}

std::optional<QString> buttonCut(const QAbstractButton* button) {
  if (qobject_cast<const QToolButton*>(button) || button->text().isEmpty()) return std::nullopt;
  QStyleOptionButton opt;
  opt.initFrom(button);
  opt.text = button->text();
  opt.icon = button->icon();
  opt.iconSize = button->iconSize();
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  int flags = Qt::TextShowMnemonic | Qt::AlignVCenter;
  if (qobject_cast<const QCheckBox*>(button)) {
    element = QStyle::SE_CheckBoxContents;
    flags |= Qt::AlignLeft;
  } else if (qobject_cast<const QRadioButton*>(button)) {
    element = QStyle::SE_RadioButtonContents;
    flags |= Qt::AlignLeft;
  } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
    flags |= Qt::AlignHCenter;
    if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
    if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (push->menu()) opt.features |= QStyleOptionButton::HasMenu;
  }
  QRect room = button->style()->subElementRect(element, &opt, button);
  if (!opt.icon.isNull() && element == QStyle::SE_PushButtonContents) {
    // The picture goes before the text, the two centred together.
    const int iconWidth = opt.iconSize.width() + 4;
    const int textWidth = button->fontMetrics().horizontalAdvance(strippedMnemonic(opt.text));
    const int spare = std::max(0, room.width() - iconWidth - textWidth);
    room.setLeft(room.left() + spare / 2 + iconWidth);
    room.setWidth(std::max(textWidth, room.width() - spare / 2 - iconWidth));
    flags = (flags & ~Qt::AlignHCenter) | Qt::AlignLeft;
  }
  return inkOutside(button->fontMetrics(), room, flags, opt.text);
}

// The value of a one-line box, as the box draws it: in the room its style leaves less the box's own
// margins of 2 pixels each side, and a pixel more; a longer value scrolls and shows only a part of it
// (the last digit of a telephone number, the day of a date).
std::optional<QString> lineEditCut(const QLineEdit* edit) {
  const QString text = edit->displayText();
  if (text.isEmpty()) return std::nullopt;
  QStyleOptionFrame opt;
  opt.initFrom(edit);
  opt.rect = edit->rect();
  opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  if (edit->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
  const QRect room =
      edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(edit->textMargins());
  constexpr int kMargin = 2;
  const QFontMetrics fm = edit->fontMetrics();
  const int needed = fm.horizontalAdvance(text) + 1;
  const int has = room.width() - 2 * kMargin;
  if (needed > has) return QStringLiteral("value \"%1\" needs %2, has %3").arg(text.left(24)).arg(needed).arg(has);
  // Upright: the glyphs' height within the box's (the box centres its line, whose blank above and
  // below the glyphs the CJK faces make large).
  const int inkHeight = fm.tightBoundingRect(text).height();
  if (inkHeight <= room.height()) return std::nullopt;
  return QStringLiteral("value \"%1\": glyphs %2 high in %3").arg(text.left(24)).arg(inkHeight).arg(room.height());
}

// The entry a drop-down list shows; an editable one shows it in its own box.
std::optional<QString> entryCut(const QComboBox* combo, int index);

// The marks of a box's value, each at the half em the layouts were made for (the ASCII of 宋体 and
// 黑体): narrower, the marks of 两边加'.' run together and read as 两边加'' (the value looks cut). The
// first mark narrower than that, with its width.
std::optional<QString> marksRunTogether(const QFontMetrics& fm, const QString& text) {
  const int em = fm.horizontalAdvance(QChar(0x4E2D));  // 中
  for (const QChar c : text) {
    if (c.unicode() >= 128 || !c.isPunct()) continue;
    const int width = fm.horizontalAdvance(c);
    if (2 * width < em - 1)
      return QStringLiteral("\"%1\": mark %2 %3 px wide, half an em is %4")
          .arg(text.left(24), c)
          .arg(width)
          .arg(em / 2);
  }
  return std::nullopt;
}

// What a box shows of its entries: the current one, and every one of a disabled list.
QStringList shownEntries(const QComboBox* combo) {
  if (combo->lineEdit() || combo->isEnabled()) return {combo->currentText()};
  QStringList entries;
  for (int i = 0; i < std::min(combo->count(), 50); ++i) entries << combo->itemText(i);
  return entries;
}

// The entry a drop-down list shows; a disabled one may show any of its entries (the one the settings
// hold), and the clerk cannot open it to read the rest: each must fit.
std::optional<QString> comboCut(const QComboBox* combo) {
  if (combo->lineEdit()) return lineEditCut(combo->lineEdit());
  if (const auto cut = entryCut(combo, combo->currentIndex())) return cut;
  if (combo->isEnabled()) return std::nullopt;
  for (int i = 0; i < std::min(combo->count(), 50); ++i)
    if (const auto cut = i == combo->currentIndex() ? std::nullopt : entryCut(combo, i)) return cut;
  return std::nullopt;
}

std::optional<QString> entryCut(const QComboBox* combo, int index) {
  const QString text = index == combo->currentIndex() ? combo->currentText() : combo->itemText(index);
  if (text.isEmpty()) return std::nullopt;
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  opt.editable = false;
  opt.frame = combo->hasFrame();
  opt.currentText = text;
  opt.currentIcon = combo->itemIcon(index);
  opt.iconSize = combo->iconSize();
  QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
  // A style sheet's style leaves the entry's drawing to the application's style, which may give the
  // arrow more room: the narrower field holds.
  if (combo->style() != QApplication::style()) {
    const QRect plain =
        QApplication::style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    room.setLeft(std::max(room.left(), plain.left()));
    room.setRight(std::min(room.right(), plain.right()));
  }
  if (!opt.currentIcon.isNull()) room.setLeft(room.left() + opt.iconSize.width() + 4);
  room.adjust(1, 0, -1, 0);
  if (const auto outside = lineInkOutside(combo->fontMetrics(), room, Qt::AlignLeft | Qt::AlignVCenter, text))
    return QStringLiteral("entry \"%1\": %2").arg(text.left(24), *outside);
  return std::nullopt;
}

// A number or date box shows its value in the one-line box it holds.
std::optional<QString> spinBoxCut(const QAbstractSpinBox* box) {
  const auto* edit = box->findChild<const QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return edit && edit->isVisible() ? lineEditCut(edit) : std::nullopt;
}

// The last column of a list in a window of fixed size drawn only in part at the list's right edge:
// its heading reads cut (欠缴金额(千元 for 欠缴金额(千元)), and the clerk cannot widen the window to show
// it. A column wholly beyond the edge belongs to a list made to scroll.
std::optional<QString> lastHeadingAtTheEdge(const QHeaderView* header) {
  if (header->orientation() != Qt::Horizontal || header->offset() != 0) return std::nullopt;
  const QWidget* window = header->window();
  if (window->minimumSize() != window->maximumSize()) return std::nullopt;
  const QAbstractItemModel* model = header->model();
  for (int visual = header->count() - 1; visual >= 0; --visual) {
    const int logical = header->logicalIndex(visual);
    const int size = header->sectionSize(logical);
    if (header->isSectionHidden(logical) || size <= 2) continue;
    const int left = header->sectionViewportPosition(logical);
    const int shown = header->viewport()->width() - left;
    if (left >= header->viewport()->width() || shown >= size) return std::nullopt;
    const QString text = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    return QStringLiteral("heading %1 at the list's edge: %2 of %3 shown").arg(text.simplified()).arg(shown).arg(size);
  }
  return std::nullopt;
}

// The headings of a grid or list, each in its section less the style's margins, in the heading's
// font. A section of no width is a column left out; one of a pixel or two is a column cut.
QStringList headerCut(const QHeaderView* header) {
  QStringList cut;
  const QAbstractItemModel* model = header->model();
  if (!model || !header->isVisible()) return cut;
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    const int size = header->sectionSize(logical);
    if (header->isSectionHidden(logical) || size <= 0) continue;
    const QString text = model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.orientation = header->orientation();
    opt.section = logical;
    opt.text = text;
    opt.rect = header->orientation() == Qt::Horizontal ? QRect(0, 0, size, header->height())
                                                       : QRect(0, 0, header->width(), size);
    QFont font = header->font();
    if (const QVariant f = model->headerData(logical, header->orientation(), Qt::FontRole); f.isValid())
      font = f.value<QFont>();
    // A heading wider than its label's room is drawn shortened with an ellipsis; upright only the
    // section clips it.
    const QFontMetrics fm(font);
    const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
    const QStringList lines = text.split(u'\n');
    int needed = 0;
    for (const QString& line : lines) needed = std::max(needed, fm.horizontalAdvance(line));
    const int high = lines.size() == 1 ? fm.tightBoundingRect(text).height() : int(lines.size()) * fm.height();
    const QString shown = lines.join(u' ');
    if (needed > room.width())
      cut << QStringLiteral("heading %1 needs %2, has %3").arg(shown).arg(needed).arg(room.width());
    else if (high > opt.rect.height())
      cut << QStringLiteral("heading %1: glyphs %2 high in %3").arg(shown).arg(high).arg(opt.rect.height());
  }
  if (const auto edge = lastHeadingAtTheEdge(header)) cut << *edge;
  return cut;
}

QStringList viewHeadingsCut(const QAbstractItemView* view) {
  QStringList cut;
  for (const QHeaderView* header : view->findChildren<const QHeaderView*>(QString(), Qt::FindDirectChildrenOnly))
    cut += headerCut(header);
  return cut;
}

// A toolbar too short for its buttons puts the rest behind its extension arrow, out of sight.
std::optional<QString> toolbarCut(const QToolBar* bar) {
  const auto* more =
      bar->findChild<const QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
  if (!more || !more->isVisible()) return std::nullopt;
  QStringList hidden;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QWidget* item = bar->widgetForAction(action);
    if (item && !item->isVisible()) hidden << (action->text().isEmpty() ? widgetName(item) : action->text());
  }
  return QStringLiteral("%1 wide, behind its arrow: %2").arg(bar->width()).arg(hidden.join(QStringLiteral(", ")));
}

// A multi-line box shows at least its first line whole (a longer value may scroll).
std::optional<QString> textBoxCut(const QAbstractScrollArea* box) {
  const QTextDocument* document = nullptr;
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box)) document = plain->document();
  if (const auto* rich = qobject_cast<const QTextEdit*>(box)) document = rich->document();
  if (!document) return std::nullopt;
  const int needed = int(document->documentMargin()) + box->fontMetrics().height();
  const int room = box->viewport()->height();
  if (needed <= room) return std::nullopt;
  return QStringLiteral("a line needs %1, has %2").arg(needed).arg(room);
}

std::optional<QString> groupTitleCut(const QGroupBox* group) {
  if (group->title().isEmpty()) return std::nullopt;
  QStyleOptionGroupBox opt;
  opt.initFrom(group);
  opt.text = group->title();
  opt.lineWidth = 1;
  opt.textAlignment = group->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (group->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (group->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
  if (group->rect().contains(label)) return std::nullopt;
  return QStringLiteral("title %1 in %2").arg(rect(label), size(group->size()));
}

QStringList tabsCut(const QTabBar* bar) {
  QStringList cut;
  for (int i = 0; i < bar->count(); ++i) {
    QStyleOptionTab opt;
    opt.initFrom(bar);
    opt.rect = bar->tabRect(i);
    opt.text = bar->tabText(i);
    opt.shape = bar->shape();
    opt.documentMode = bar->documentMode();
    opt.icon = bar->tabIcon(i);
    opt.iconSize = bar->iconSize();
    const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
    if (!bar->rect().contains(opt.rect))
      cut << QStringLiteral("tab %1 at %2 beyond %3").arg(opt.text, rect(opt.rect), size(bar->size()));
    else if (const auto outside =
                 inkOutside(bar->fontMetrics(), room, Qt::TextShowMnemonic | Qt::AlignCenter, opt.text))
      cut << QStringLiteral("tab %1: %2").arg(opt.text, *outside);
  }
  return cut;
}

// --- locked boxes ---------------------------------------------------------------------------------------

// A box the clerk types into: a one-line box (not the one a drop-down or number box holds) or a
// multi-line box.
bool isTypingBox(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w))
    return !qobject_cast<const QComboBox*>(w->parentWidget()) &&
           !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
  return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// Whether typing reaches the box: enabled and not read-only.
bool takesTyping(const QWidget* w) {
  if (!w->isEnabled()) return false;
  if (const auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
  if (const auto* rich = qobject_cast<const QTextEdit*>(w)) return !rich->isReadOnly();
  return false;
}

// A box looks locked when it is drawn disabled or its field has the window's background.
bool looksLocked(const QWidget* w) {
  return !w->isEnabled() || w->palette().color(QPalette::Base) == w->palette().color(QPalette::Window);
}

// The case screens' pages show a locked box on the window's background and every other box white
// (their frame locks a box so); other windows keep the look of their own kind.
bool onCaseScreenPage(const QWidget* w) {
  for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
    if (up->inherits("forms::RegScreen")) return true;
  return false;
}

}  // namespace

std::optional<QString> lockedLookBroken(const QWidget* w) {
  if (!isTypingBox(w)) return std::nullopt;
  const bool typing = takesTyping(w), locked = looksLocked(w);
  if (locked && typing) return QStringLiteral("looks locked, takes typing");
  if (!locked && !typing) return QStringLiteral("read-only, looks editable");
  return std::nullopt;
}

namespace {

// --- texts shown, for the English check --------------------------------------------------------------

QStringList shownTexts(const QWidget* w) {
  QStringList texts;
  if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(w)) texts << group->title();
  if (const auto* bar = qobject_cast<const QTabBar*>(w))
    for (int i = 0; i < bar->count(); ++i) texts << bar->tabText(i);
  if (const auto* combo = qobject_cast<const QComboBox*>(w))
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  if (const auto* line = qobject_cast<const QLineEdit*>(w)) texts << line->placeholderText();
  if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    const int rows = std::min(model->rowCount(root), 50);
    const int columns = model->columnCount(root);
    for (int c = 0; c < columns; ++c) texts << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) texts << model->index(r, c, root).data().toString();
  }
  return texts;
}

// --- the walk over one window ----------------------------------------------------------------------------

class WindowCheck {
 public:
  WindowCheck(QWidget* root, const QString& name, const UntranslatedTexts* untranslated)
      : mRoot(root), mName(name), mUntranslated(untranslated) {}

  QList<Finding> run() {
    checkWindowPlace();
    checkTexts(mRoot);
    visit(mRoot);
    return mFindings;
  }

 private:
  void add(const QWidget* w, const QString& rule, const QString& detail) {
    mFindings.append({mName, widgetName(w), rule, detail});
  }

  void checkWindowPlace() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(mRoot->parentWidget())) {
      QWidget* area = sub->parentWidget();
      if (area && !area->rect().contains(sub->geometry()) && !reachable(sub, area))
        add(sub, kOutside, QStringLiteral("%1 in %2").arg(rect(sub->geometry()), size(area->size())));
      return;
    }
    if (!mRoot->isWindow()) return;
    // Qt's fixed-size hint acts only on Windows: elsewhere the window must hold its size itself.
    if (mRoot->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint) && mRoot->minimumSize() != mRoot->maximumSize())
      add(mRoot, kResizable,
          QStringLiteral("%1 to %2")
              .arg(size(mRoot->minimumSize()), size(mRoot->maximumSize().boundedTo({99999, 99999}))));
    if (offersMinMax(mRoot))
      add(mRoot, kMinMaxOffered, QStringLiteral("%1 under the window manager's title bar").arg(size(mRoot->size())));
    const QScreen* screen = mRoot->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QRect frame = mRoot->frameGeometry();
    if (frame.width() > free.width() || frame.height() > free.height())
      add(mRoot, kTooLarge, QStringLiteral("%1 on %2").arg(size(frame.size()), size(free.size())));
    else if (!free.contains(frame))
      add(mRoot, kOffScreen, QStringLiteral("%1 on %2").arg(rect(frame), rect(free)));
    checkCoveredOwner(frame);
  }

  // A pop-up that stays open beside its window (no modal dialog, which is answered and closed) must
  // leave that window's captions, read-outs and boxes in view.
  void checkCoveredOwner(const QRect& frame) {
    if (mRoot->isModal() || !mRoot->parentWidget()) return;
    const QWidget* owner = mRoot->parentWidget()->window();
    if (!owner->isVisible()) return;
    for (const QWidget* w : owner->findChildren<const QWidget*>()) {
      if (w->window() != owner || !w->isVisible() || !isReadOut(w)) continue;
      const QRect shown = w->visibleRegion().boundingRect();
      if (shown.isEmpty()) continue;
      const QRect global(w->mapToGlobal(shown.topLeft()), shown.size());
      if (!frame.intersects(global)) continue;
      add(mRoot, kCovers,
          QStringLiteral("%1 of %2 at %3 under %4")
              .arg(widgetName(w), (owner->windowTitle().isEmpty() ? widgetName(owner) : owner->windowTitle()),
                   rect(global), rect(frame)));
      return;
    }
  }

  void visit(QWidget* parent) {
    QList<QWidget*> inputs;
    for (QObject* object : parent->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (!child || child->isWindow() || !child->isVisible() || isScrollBarContainer(child)) continue;
      if (!parent->rect().contains(shownPart(child))) {
        if (!reachable(child, parent))
          add(child, kOutside, QStringLiteral("%1 in %2").arg(rect(shownPart(child)), size(parent->size())));
        else if (const auto room = roomToShowWhole(child, parent))
          add(child, kScrollsWithRoom, *room);
      }
      checkTextFit(child);
      checkTexts(child);
      if (isInput(child)) inputs << child;
      if (!keepsItsOwnParts(child)) visit(child);
    }
    for (int i = 0; i < inputs.size(); ++i)
      for (int j = i + 1; j < inputs.size(); ++j)
        if (inputs[i]->geometry().intersects(inputs[j]->geometry()))
          add(inputs[i], kOverlap,
              QStringLiteral("over %1 at %2")
                  .arg(widgetName(inputs[j]), rect(inputs[i]->geometry().intersected(inputs[j]->geometry()))));
    checkNestedInputs(parent);
  }

  // The inputs held inside a child (a frame, a grid control, a panel), as much of each as shows
  // through the child and its inner containers, in the parent's coordinates.
  static void heldInputs(QWidget* w, QWidget* parent, const QRect& clip, QList<std::pair<QWidget*, QRect>>& out) {
    for (QObject* object : w->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (!child || child->isWindow() || !child->isVisible()) continue;
      const QRect shown = QRect(child->mapTo(parent, QPoint(0, 0)), child->size()).intersected(clip);
      if (shown.isEmpty()) continue;
      if (isInput(child))
        out.append({child, shown});
      else if (!keepsItsOwnParts(child))
        heldInputs(child, parent, shown, out);
    }
  }

  // Inputs of two different children of one parent must not overlap either: a frame of boxes laid
  // over a grid control covers its rows although neither frame nor control is an input itself.
  void checkNestedInputs(QWidget* parent) {
    QList<QList<std::pair<QWidget*, QRect>>> byChild;
    for (QObject* object : parent->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (!child || child->isWindow() || !child->isVisible() || isScrollBarContainer(child)) continue;
      if (isInput(child) || keepsItsOwnParts(child)) continue;
      QList<std::pair<QWidget*, QRect>> held;
      heldInputs(child, parent, child->geometry(), held);
      if (!held.isEmpty()) byChild.append(held);
    }
    QList<std::pair<QWidget*, QRect>> direct;
    for (QObject* object : parent->children())
      if (auto* child = qobject_cast<QWidget*>(object);
          child && !child->isWindow() && child->isVisible() && isInput(child))
        direct.append({child, child->geometry()});
    for (int i = 0; i < byChild.size(); ++i) {
      QList<std::pair<QWidget*, QRect>> others = direct;
      for (int j = i + 1; j < byChild.size(); ++j) others += byChild[j];
      if (const auto over = firstOverlap(byChild[i], others))
        add(over->first, kOverlap,
            QStringLiteral("over %1 at %2").arg(widgetName(over->second.first), rect(over->second.second)));
    }
  }

  static std::optional<std::pair<QWidget*, std::pair<QWidget*, QRect>>> firstOverlap(
      const QList<std::pair<QWidget*, QRect>>& mine, const QList<std::pair<QWidget*, QRect>>& others) {
    for (const auto& [widget, area] : mine)
      for (const auto& [other, otherArea] : others)
        if (area.intersects(otherArea))
          return std::make_pair(widget, std::make_pair(other, area.intersected(otherArea)));
    return std::nullopt;
  }

  void checkTextFit(QWidget* w) {
    std::optional<QString> cut;
    if (const auto* label = qobject_cast<const QLabel*>(w))
      cut = labelCut(label);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
      cut = buttonCut(button);
    else if (const auto* group = qobject_cast<const QGroupBox*>(w))
      cut = groupTitleCut(group);
    else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
      cut = lineEditCut(edit);
    else if (const auto* combo = qobject_cast<const QComboBox*>(w))
      cut = comboCut(combo);
    else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
      cut = spinBoxCut(spin);
    else if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
      if (const QStringList headings = viewHeadingsCut(view); !headings.isEmpty())
        cut = headings.join(QStringLiteral("; "));
    } else if (const auto* box = qobject_cast<const QAbstractScrollArea*>(w))
      cut = textBoxCut(box);
    else if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
      if (const QStringList tabs = tabsCut(bar); !tabs.isEmpty()) cut = tabs.join(QStringLiteral("; "));
    } else if (const auto* toolbar = qobject_cast<const QToolBar*>(w)) {
      if (const auto beyond = toolbarCut(toolbar)) add(w, kToolbarCut, *beyond);
    }
    if (cut) add(w, kTextCut, *cut);
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
      if (const auto crowded = marksRunTogether(edit->fontMetrics(), edit->displayText()))
        add(w, kMarksRunTogether, *crowded);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
      for (const QString& entry : shownEntries(combo))
        if (const auto crowded = marksRunTogether(combo->fontMetrics(), entry)) {
          add(w, kMarksRunTogether, *crowded);
          break;
        }
    }
    if (onCaseScreenPage(w))
      if (const auto look = lockedLookBroken(w)) add(w, kLockedEditable, *look);
    if (drawsSheet(w)) {
      if (const auto outside = textOutsideItsCell(w)) add(w, kTextOutsideCell, *outside);
      if (const auto cut = textCutInItsCell(w)) add(w, kTextCutInCell, *cut);
      if (const auto broken = numberBrokenInItsCell(w)) add(w, kNumberBrokenInCell, *broken);
    }
  }

  void checkTexts(QWidget* w) {
    if (!mUntranslated) return;
    QStringList texts = shownTexts(w);
    if (w->isWindow()) texts << w->windowTitle();
    for (const QString& text : texts) {
      const QString t = normalisedText(text);
      if (!t.isEmpty() && mUntranslated->contains(t)) {
        add(w, kEnglish, QStringLiteral("\"%1\"").arg(t));
        return;
      }
    }
  }

  // What of a widget the clerk needs to see, in its parent's coordinates: a plain panel (a page) up
  // to its last box, so that the blank margin of a page beyond its boxes may lie out of view; any
  // other widget whole.
  static QRect shownPart(const QWidget* child) {
    if (child->metaObject() != &QWidget::staticMetaObject) return child->geometry();
    const QRect held = child->childrenRect().intersected(child->rect());
    return held.isEmpty() ? child->geometry() : held.translated(child->pos());
  }

  // A window that opens too small for what it holds, while the screen (or the main window's area of
  // windows) leaves room to show it whole: the clerk would have to scroll a page that could be seen.
  std::optional<QString> roomToShowWhole(const QWidget* child, const QWidget* parent) const {
    const QRect shown = shownPart(child);
    const QRect room = parent->rect();
    const QSize missing(std::max(0, shown.right() - room.right()) + std::max(0, room.left() - shown.left()),
                        std::max(0, shown.bottom() - room.bottom()) + std::max(0, room.top() - shown.top()));
    QWidget* window = mRoot->window();
    QRect outer = window->frameGeometry();
    QRect area;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(mRoot->parentWidget()); sub && sub->parentWidget()) {
      window = sub;
      outer = sub->geometry();
      area = sub->parentWidget()->rect();
    } else if (const QScreen* screen = window->screen()) {
      area = screen->availableGeometry();
    }
    if (area.isEmpty() || window->isMaximized() || window->isFullScreen() ||
        window->minimumSize() == window->maximumSize())
      return std::nullopt;
    const bool wider = missing.width() > 0 && outer.width() + missing.width() <= area.width();
    const bool higher = missing.height() > 0 && outer.height() + missing.height() <= area.height();
    if (!wider && !higher) return std::nullopt;
    return QStringLiteral("%1 beyond %2: window %3 in %4")
        .arg(size(missing), size(parent->size()), size(outer.size()), size(area.size()));
  }

  // Whether the scroll bars of the window bring every part of child into parent: each bar is moved
  // to its ends and back.
  bool reachable(QWidget* child, QWidget* parent) {
    const QRect room = parent->rect();
    bool top = shownPart(child).top() >= room.top(), bottom = shownPart(child).bottom() <= room.bottom();
    bool left = shownPart(child).left() >= room.left(), right = shownPart(child).right() <= room.right();
    for (QScrollBar* bar : mRoot->window()->findChildren<QScrollBar*>()) {
      if (!bar->isVisible() || !bar->isEnabled() || bar->maximum() <= bar->minimum()) continue;
      const int saved = bar->value();
      const bool vertical = bar->orientation() == Qt::Vertical;
      bar->setValue(bar->maximum());
      if (vertical)
        bottom = bottom || shownPart(child).bottom() <= room.bottom();
      else
        right = right || shownPart(child).right() <= room.right();
      bar->setValue(bar->minimum());
      if (vertical)
        top = top || shownPart(child).top() >= room.top();
      else
        left = left || shownPart(child).left() >= room.left();
      bar->setValue(saved);
    }
    return top && bottom && left && right;
  }

  QWidget* mRoot;
  QString mName;
  const UntranslatedTexts* mUntranslated;
  QList<Finding> mFindings;
};

}  // namespace

QString normalisedText(const QString& text) {
  QString t = strippedMnemonic(text).trimmed();
  while (t.endsWith(u':') || t.endsWith(u'.')) t.chop(1);
  return t.trimmed();
}

QString widgetName(const QWidget* widget) {
  if (!widget->objectName().isEmpty()) return widget->objectName();
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) text = group->title();
  text = strippedMnemonic(text).simplified();
  const QString type = QString::fromLatin1(widget->metaObject()->className());
  if (!text.isEmpty()) return QStringLiteral("%1 \"%2\"").arg(type, text.left(24));
  const QWidget* parent = widget->parentWidget();
  return parent ? QStringLiteral("%1 in %2").arg(type, widgetName(parent)) : type;
}

QList<Finding> checkSheetPages(QWidget* window, const QString& windowName) {
  QList<Finding> found;
  for (QWidget* page : window->findChildren<QWidget*>())
    if (page->isVisible() && drawsSheet(page)) {
      if (const auto outside = textOutsideItsCell(page))
        found.append({windowName, widgetName(page), kTextOutsideCell, *outside});
      if (const auto cut = textCutInItsCell(page)) found.append({windowName, widgetName(page), kTextCutInCell, *cut});
      if (const auto broken = numberBrokenInItsCell(page))
        found.append({windowName, widgetName(page), kNumberBrokenInCell, *broken});
    }
  return found;
}

QList<Finding> checkInactiveCaptions() {
  QList<Finding> found;
  const QWidget* active = QApplication::activeWindow();
  if (!active) return found;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == active || !window->isVisible()) continue;
    auto* caption = window->findChild<QFrame*>(QStringLiteral("OwnCaption"), Qt::FindDirectChildrenOnly);
    if (!caption || !caption->isVisible()) continue;
    // The strip's colour a little inside its left end, where no title is drawn.
    const QImage shown = caption->grab().toImage();
    const QPoint at(caption->frameWidth() + 2, caption->frameWidth() + 2);
    if (!shown.rect().contains(at)) continue;
    const QColor drawn = shown.pixelColor(at);
    const QColor activeStrip = window->palette().color(QPalette::Active, QPalette::Highlight);
    if (drawn.rgb() != activeStrip.rgb()) continue;
    const QString title = window->windowTitle().trimmed();
    found.append({title.isEmpty() ? widgetName(window) : title, widgetName(caption), kInactiveLooksActive,
                  QStringLiteral("strip %1 under %2").arg(drawn.name(), active->windowTitle())});
  }
  return found;
}

QList<Finding> checkLockedBoxes(QWidget* window, const QString& windowName, const QStringList& lockedNames) {
  QList<Finding> found;
  for (const QString& name : lockedNames) {
    // A box of a page not shown yet is locked all the same: what it takes and how it looks do not
    // wait for its page.
    const QWidget* box = window->findChild<QWidget*>(name);
    if (!box) continue;
    QStringList broken;
    if (takesTyping(box)) broken << QStringLiteral("takes typing");
    if (!looksLocked(box)) broken << QStringLiteral("looks editable");
    if (box->focusPolicy() != Qt::NoFocus) broken << QStringLiteral("takes the caret");
    if (!broken.isEmpty()) found.append({windowName, name, kLockedEditable, broken.join(QStringLiteral(", "))});
  }
  return found;
}

QList<Finding> checkWindow(QWidget* window, const QString& windowName, const UntranslatedTexts* untranslated) {
  // Layouts and deferred geometry first, as the clerk sees the window after it has settled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  return WindowCheck(window, windowName, untranslated).run();
}

}  // namespace screencheck
