#include "ScreenRules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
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
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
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

bool isInput(const QWidget* w) {
  if (qobject_cast<const QToolButton*>(w) && qobject_cast<const QToolBar*>(w->parentWidget())) return false;
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractItemView*>(w);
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
    const QScreen* screen = mRoot->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QRect frame = mRoot->frameGeometry();
    if (frame.width() > free.width() || frame.height() > free.height())
      add(mRoot, kTooLarge, QStringLiteral("%1 on %2").arg(size(frame.size()), size(free.size())));
    else if (!free.contains(frame))
      add(mRoot, kOffScreen, QStringLiteral("%1 on %2").arg(rect(frame), rect(free)));
  }

  void visit(QWidget* parent) {
    QList<QWidget*> inputs;
    for (QObject* object : parent->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (!child || child->isWindow() || !child->isVisible() || isScrollBarContainer(child)) continue;
      if (!parent->rect().contains(shownPart(child)) && !reachable(child, parent))
        add(child, kOutside, QStringLiteral("%1 in %2").arg(rect(shownPart(child)), size(parent->size())));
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
    else if (const auto* box = qobject_cast<const QAbstractScrollArea*>(w))
      cut = textBoxCut(box);
    else if (const auto* bar = qobject_cast<const QTabBar*>(w))
      if (const QStringList tabs = tabsCut(bar); !tabs.isEmpty()) cut = tabs.join(QStringLiteral("; "));
    if (cut) add(w, kTextCut, *cut);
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

QList<Finding> checkWindow(QWidget* window, const QString& windowName, const UntranslatedTexts* untranslated) {
  // Layouts and deferred geometry first, as the clerk sees the window after it has settled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  return WindowCheck(window, windowName, untranslated).run();
}

}  // namespace screencheck
