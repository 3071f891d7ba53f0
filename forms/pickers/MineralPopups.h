#pragma once
// The pop-ups shared by the mineral entries of the forms: the tree of mineral categories and minerals,
// the list of cached minerals matching a typed part of a name, and their hiding on focus loss.

#include "common/core/db/Connection.h"
#include "common/core/helpers/Glossary.h"

#include <QString>
#include <vector>

class QEvent;
class QListWidget;
class QObject;
class QTreeWidget;
class QWidget;

namespace mineralpopups {

/// Fills the tree from mineralTree(): one top node per category, its minerals below; each node keeps
/// its key as user data.
void fillTree(QTreeWidget* tree, db::Connection& connection, const QString& keySeparator = QStringLiteral(" "));

/// Shows popup over the page with the focus and hides other (may be null).
void open(QWidget* popup, QWidget* other);

/// The search of a typed text: a blank text or one that begins with a number (a code, or a picked
/// entry) hides the list and gives false. Otherwise the list holds the matches (signals blocked while
/// filling); when there are any, the first is made current, silently, and true is returned: the caller
/// takes it and then opens the list with open(), which makes it as high as up to eight of them with
/// room between the rows.
bool search(QListWidget* list, const std::vector<glossary::MineralCode>& cache, const QString& text);

/// For an event filter: a pop-up that loses the focus to another control of the window hides.
void hideOnFocusLoss(QObject* watched, QEvent* event);

}  // namespace mineralpopups
