#pragma once
// The toolbar of a registration screen, built from a list of buttons (key, caption, picture key
// from the main window's image list, tool tip; the description repeats the tool tip) and separators.
// The screen recognises a button by its key. Whether a button can be clicked is decided by the
// screen's enable rule and applied with refresh().

#include <QHash>
#include <QIcon>
#include <QString>
#include <QToolBar>
#include <functional>
#include <vector>

class QAction;

namespace forms {

struct RegToolButtonSpec {
  QString key;  // empty: a separator
  QString caption;
  QString imageKey;
  QString toolTip;

  static RegToolButtonSpec separator() { return {}; }
};

class RegToolbar : public QToolBar {
  Q_OBJECT
 public:
  /// imageFor gives the picture of an image key.
  RegToolbar(const std::vector<RegToolButtonSpec>& buttons, const std::function<QIcon(const QString&)>& imageFor,
             QWidget* parent = nullptr);

  QAction* button(const QString& key) const { return mActions.value(key); }
  QStringList keys() const { return mKeys; }
  /// Sets every button's enabled state from rule(key).
  void refresh(const std::function<bool(const QString& key)>& rule);

 signals:
  /// A button was clicked; key names it.
  void buttonClicked(const QString& key);

 private:
  QHash<QString, QAction*> mActions;
  QStringList mKeys;
};

}  // namespace forms
