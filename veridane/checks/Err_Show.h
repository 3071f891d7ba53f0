#pragma once
// The error catalogue view "错误信息查看": every catalogue entry, a search by the beginning of a code,
// and the export "数据核查错误清单".

#include "veridane/checks/CheckState.h"
#include "veridane/checks/ErrorWindow.h"

class QLabel;
class QLineEdit;

namespace veridane::checks {

class Err_Show : public ErrorWindow {
  Q_OBJECT
 public:
  Err_Show(const QList<ErrDesc>& catalogue, qint16 kind, QWidget* parent = nullptr);
  void Fill_List();
  /// The search of the text box: selects the first row whose code begins with the text.
  void search(const QString& text);
  QLabel* countLabel() const { return mCount; }

 private:
  const QList<ErrDesc>& mCatalogue;
  QLabel* mCount;
  QLineEdit* mSearch;
};

}  // namespace veridane::checks
