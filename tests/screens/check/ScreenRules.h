#pragma once
// The rules a window must keep on screen, checked as a clerk would see it: every visible widget
// inside its parent's visible area (below the fold only where a scroll bar reaches it) and on the
// screen; the texts of labels, buttons, tabs, check boxes, option buttons and group titles fitting
// their widgets (font metrics against the contents rectangle, the style's margins included), and so
// the values shown in one-line boxes and lists (every entry of a disabled list, which shows whichever
// the settings hold) and the headings of grids and lists, each in the
// widget's own font; the marks of those values (' . - /) each half an em wide, as the layouts were
// made for, so that they do not run together ('.' read as ''); a toolbar showing all of its buttons; a window that
// scrolls its page opening large enough to show it whole where its screen (or the main window's area) leaves room; no
// two visible input widgets of one parent overlapping, nor the inputs held in two of its children (a frame of boxes
// over a grid control's rows); no English text of Qt's own dialogs and widgets left untranslated; the window itself
// fitting the screen, title bar included; a pop-up that stays open beside its window (modeless) leaving that window's
// captions and boxes in view; and a window made as one of fixed size keeping its size (else the window manager offers
// to resize it and draws its resize border), and not left to the window manager's title bar (which offers minimise and
// maximise on every window, whatever the window asks for: a fixed window draws its own caption with a
// close box), such an own caption drawn in the active colours only while its window is the active one; on a case
// screen's page a box that looks locked (on the window's background) taking typing or a read-only box that looks
// editable, and a box the window names as locked (the review copies of an approval page) that takes typing or looks
// editable; on a page the program draws as a sheet, a text drawn across its cell's border, cut by its cell or a number
// broken over two of its lines (SheetCells.h).

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class QWidget;

namespace screencheck {

/// One broken rule: the window (or window and page) checked, the widget by its object name (or its
/// class and text where it has none), the rule and what was measured.
struct Finding {
  QString window;
  QString widget;
  QString rule;
  QString detail;
};

inline const QString kOutside = QStringLiteral("outside its parent");
inline const QString kOffScreen = QStringLiteral("off the screen");
inline const QString kTextCut = QStringLiteral("text cut");
inline const QString kOverlap = QStringLiteral("inputs overlap");
inline const QString kEnglish = QStringLiteral("English Qt text");
inline const QString kTooLarge = QStringLiteral("window larger than the screen");
inline const QString kResizable = QStringLiteral("fixed window resizable");
inline const QString kMinMaxOffered = QStringLiteral("fixed window offers minimise and maximise");
inline const QString kToolbarCut = QStringLiteral("toolbar cut");
inline const QString kCovers = QStringLiteral("pop-up covers its window");
inline const QString kScrollsWithRoom = QStringLiteral("scrolls with room to spare");
inline const QString kLockedEditable = QStringLiteral("locked box editable");
inline const QString kTextOutsideCell = QStringLiteral("text outside its cell");
inline const QString kBoxUnderLock = QStringLiteral("message shown while a lock is held");
inline const QString kTextCutInCell = QStringLiteral("text cut in its cell");
inline const QString kNumberBrokenInCell = QStringLiteral("number broken in its cell");
inline const QString kInactiveLooksActive = QStringLiteral("inactive caption drawn active");
inline const QString kMarksRunTogether = QStringLiteral("marks run together");

/// The texts Qt looked up for its own widgets and found no translation for (see QtTextSpy).
using UntranslatedTexts = QSet<QString>;

/// Checks one shown window as it stands now. untranslated may be null (no English check).
QList<Finding> checkWindow(QWidget* window, const QString& windowName, const UntranslatedTexts* untranslated);

/// Whether a box's look and what it takes disagree: on the window's background (or disabled) yet
/// taking typing, or read-only yet white. nullopt for a box whose look tells the truth, or no box.
std::optional<QString> lockedLookBroken(const QWidget* box);

/// The sheet pages of a window (SheetCells.h), each checked for texts outside their cells or cut by them.
QList<Finding> checkSheetPages(QWidget* window, const QString& windowName);

/// The windows shown now that draw their own caption (OwnCaption.h) as the active window's while
/// another window is the active one: under a dialog the clerk works in, the window below must read as
/// the one not being worked in, as the window manager's captions do. Each under its title.
QList<Finding> checkInactiveCaptions();

/// The boxes of a window (by object name) that must be locked: read-only and on the window's
/// background, also on a page not shown. A name the window does not hold is passed over.
QList<Finding> checkLockedBoxes(QWidget* window, const QString& windowName, const QStringList& lockedNames);

/// A shown text as the English check compares it: without mnemonic '&', spaces and trailing ':' or '.'.
QString normalisedText(const QString& text);

/// How a widget is named in the table: its object name, else its class with its text, else its
/// class inside its parent's name.
QString widgetName(const QWidget* widget);

}  // namespace screencheck
