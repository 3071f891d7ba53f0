/*
 * Builds one page of a paper form from a layout and a field table, and paints its frame and rules
 * beneath the child widgets. The constructor makes the captions and placeBoxes adds the value
 * boxes, both in design twips. setStretch then moves the direct children from their remembered
 * design places and stores the factors, which paintEvent applies to the rules, so that lines and
 * widgets stay aligned. placeBoxes does not apply the factors, so it belongs before the first
 * stretch.
 */
#include "veridane/editing/EditorSheet.h"

#include "common/gui/ui/ProgramSetup.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/EnterAsTab.h"
#include "forms/shell/PaintGradient.h"
#include "veridane/editing/SheetBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

namespace veridane::editing {

namespace {

QFont sheetFont(bool bold = false) {
  QFont font(ui::substituteFontFamily(QStringLiteral("宋体")));
  font.setPointSizeF(10.5);
  font.setBold(bold);
  return font;
}

// Gives the column name a caption stands for when the layout names none: "申 请 人" becomes 申请人 and
// "总储量：" becomes 总储量. One trailing colon goes, in the ASCII or the full-width form.
QString captionTip(const SheetCaption& caption) {
  if (caption.toolTip) return QString::fromUtf16(caption.toolTip);
  QString tip = QString::fromUtf16(caption.text).remove(u' ').remove(u'\n');
  if (tip.endsWith(u':') || tip.endsWith(u'：')) tip.chop(1);
  return tip;
}

// Whether the caption's words fit its place whole in its font.
bool captionFits(const QLabel* label) {
  const QRect room = label->contentsRect();
  const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
  // The height of 100000 leaves the text unbounded downwards, so the result is the height it needs
  // when wrapped at the cell's width.
  const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

// A caption stands in its cell less a small margin. One that would be cut there takes the whole cell,
// then a slightly smaller face (down to 9 points): the cells were drawn for a face whose lines are
// shorter than those of the CJK faces here.
void fitCaption(QLabel* label, const QRectF& cell) {
  ui::placeInTwips(label, cell.adjusted(20, 10, -20, -10));
  if (captionFits(label)) return;
  ui::placeInTwips(label, cell);
  QFont font = label->font();
  // From 10.5 points the sizes tried are 10, 9.5 and 9; at 9 the loop ends even if the words still
  // do not fit.
  for (double size = font.pointSizeF(); !captionFits(label) && size > 9;) {
    size -= 0.5;
    font.setPointSizeF(size);
    label->setFont(font);
  }
}

}  // namespace

void styleSheetBox(QWidget* box) {
  box->setFont(sheetFont());
  box->setStyleSheet(QStringLiteral("background-color: rgb(224,224,224); border: none;"));
}

EditorSheet::EditorSheet(SheetLayout layout, QWidget* parent) : QWidget(parent), mLayout(std::move(layout)) {
  setAutoFillBackground(true);
  setPalette(QPalette(palette().color(QPalette::Window)));
  for (const SheetCaption& caption : mLayout.captions) {
    auto* label = new QLabel(QString::fromUtf16(caption.text), this);
    label->setFont(sheetFont(caption.bold));
    label->setToolTip(captionTip(caption));
    label->setAlignment((caption.left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    // A cell of one 300-twip row stays below this limit, so its caption keeps to one line and
    // fitCaption shrinks it if need be.
    label->setWordWrap(caption.rect.height() > 400);
    fitCaption(label, caption.rect);
    mCaptions << label;
  }
}

QList<QWidget*> EditorSheet::placeBoxes(const forms::FieldTable& table, int page) {
  QList<QWidget*> boxes;
  for (const forms::FieldSpec& row : table.rows()) {
    if (row.page != page || row.rect.isEmpty()) continue;
    QWidget* box = nullptr;
    // The array name decides before the height: a tall combo or tick box never becomes a text box.
    if (row.array.endsWith(u"COM")) {
      auto* combo = new QComboBox(this);
      combo->setEditable(!hasFlag(row, u'L'));
      // Every combo of the sheets shows a code list or a plain word: it prints the name of its entry.
      combo->setProperty("Tag", QStringLiteral("Y"));
      box = combo;
    } else if (row.array == u"CheckChange") {
      box = new QCheckBox(this);
    } else if (row.rect.height() > 300) {
      auto* multi = new forms::MultiLineBox(this);
      multi->setMaxLength(row.maxLength > 0 ? row.maxLength : 0);
      box = multi;
    } else {
      auto* line = new QLineEdit(this);
      if (row.maxLength > 0) line->setMaxLength(row.maxLength);
      if (hasFlag(row, u'C')) line->setAlignment(Qt::AlignCenter);
      forms::installEnterAsTab(line);
      box = line;
    }
    if (hasFlag(row, u'R')) box->setEnabled(false);
    // The name joins array and index, such as KnTxT_3, so a pair used twice on a sheet would give
    // two boxes one name.
    box->setObjectName(QStringLiteral("%1_%2").arg(row.array).arg(row.index));
    box->setToolTip(row.toolTip);
    if (row.array != u"CheckChange") styleSheetBox(box);
    ui::placeInTwips(box, row.rect);
    boxes << box;
  }
  return boxes;
}

void EditorSheet::setGradientEnd(const QColor& colour) {
  mGradientEnd = colour;
  update();
}

QSize EditorSheet::designSize() const {
  return {ui::twipsToPixels(8250, this), ui::twipsToPixels(9000, this)};
}

QSize EditorSheet::sizeHint() const {
  return {ui::twipsToPixels(8250 * mAcross, this), ui::twipsToPixels(9000 * mDown, this)};
}

namespace {
// Where a child of a sheet stands at the design size, and where the sheet put it last.
const char* const kDesignPlace = "sheetDesignPlace";
const char* const kStretchedPlace = "sheetStretchedPlace";
}  // namespace

void EditorSheet::setStretch(double across, double down) {
  across = std::max(1.0, across);
  down = std::max(1.0, down);
  if (across == mAcross && down == mDown) return;
  // Direct children suffice, since what lies inside a box moves with it.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    const QRect now = child->geometry();
    QVariant design = child->property(kDesignPlace);
    // A child placed anew since the last stretch (or never stretched) is designed where it stands now.
    if (!design.isValid() || child->property(kStretchedPlace).toRect() != now) {
      // Dividing by the factors still in force recovers the design place: at 1.5 across, x 300 is
      // stored as 200, and a new factor of 2 puts it at 400.
      design = QRectF(now.x() / mAcross, now.y() / mDown, now.width() / mAcross, now.height() / mDown);
      child->setProperty(kDesignPlace, design);
    }
    // Each stretch starts from the unrounded design place, not from the last pixels, so rounding
    // does not build up over many resizes.
    const QRectF d = design.toRectF();
    const QRect placed(qRound(d.x() * across), qRound(d.y() * down), qRound(d.width() * across),
                       qRound(d.height() * down));
    child->setGeometry(placed);
    child->setProperty(kStretchedPlace, placed);
  }
  // Stored only after the loop, which still divides by the old factors.
  mAcross = across;
  mDown = down;
  updateGeometry();
  update();
}

QSizeF EditorSheet::stretchFor(const QSize& room) const {
  const QSize design = designSize();
  return {std::clamp(double(room.width()) / design.width(), 1.0, kMostStretch),
          std::clamp(double(room.height()) / design.height(), 1.0, kMostStretch)};
}

void EditorSheet::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  if (mGradientEnd != Qt::white) {
    float r = 255;
    float g = 255;
    float b = 255;
    forms::Paint_Gradient(painter, size(), r, g, b, qint16(mGradientEnd.red()), qint16(mGradientEnd.green()),
                          qint16(mGradientEnd.blue()), true);
  }
  painter.setPen(QPen(Qt::black, 1));
  const auto px = [this](double twips) { return ui::twipsToPixels(twips * mAcross, this); };
  const auto py = [this](double twips) { return ui::twipsToPixels(twips * mDown, this); };
  const QRectF& f = mLayout.frame;
  // A layout without a frame, such as that of modifyAreaCaptions, gets no rules.
  if (f.isEmpty()) return;
  // Width and height are differences of converted edges, so the frame's sides fall on the same
  // pixels as the rules that end there.
  painter.drawRect(QRect(px(f.left()), py(f.top()), px(f.right()) - px(f.left()), py(f.bottom()) - py(f.top())));
  for (const SheetBand& band : mLayout.bands) {
    painter.drawLine(px(f.left()), py(band.bottom), px(f.right()), py(band.bottom));
    for (const int x : band.rules) painter.drawLine(px(x), py(band.top), px(x), py(band.bottom));
  }
}

}  // namespace veridane::editing
