#pragma once
// The overlap check window "重叠检查结果": checks the current case against the own register as soon
// as it opens and shows the result text; 打印 prints the text, 图形 shows the regions, 远程.. checks
// against the provincial server once that link exists. A thin form over OverlapWindowRun.

#include "veltrane/spatial/OverlapWindowRun.h"

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;
namespace forms {
struct MapContext;
}  // namespace forms

namespace printing {
class ProgramPrinter;
}

namespace spatial {

/// What the window works on; an empty function leaves its button disabled.
struct OverlapWindowContext {
  db::Connection* mainConn = nullptr;
  db::Connection* mapDb = nullptr;
  forms::MapContext* mapContext = nullptr;  // the temporary layers; null: nothing drawn
  OverlapState* state = nullptr;
  printing::ProgramPrinter* printer = nullptr;
  bool paperManual = false;
  QString regionFile;  // cd000001.txt in the program folder
  /// 图形: the region viewer, modal.
  std::function<void(QWidget* parent)> showFigure;
  /// 远程..: the server dialog; returns the connection of a successful login and the kind of its
  /// register ("采矿", "探矿", "油气"), or a null connection when none was made.
  std::function<std::pair<db::Connection*, QString>(QWidget* parent)> remoteServer;
  /// Closes the link of 远程.. after its check, or (closing true) as the window closes, which also
  /// offers to hang up a dial-up connection. Empty: nothing to close.
  std::function<void(QWidget* parent, bool closing)> releaseRemote;
};

class frmCdjy01 : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5210;

  frmCdjy01(const OverlapWindowContext& context, const OverlapWindowInput& input, QWidget* parent = nullptr);
  ~frmCdjy01() override;

  /// Run_Check_CK, Run_Check_TK, Run_Check_YQ on a connection; local: the case's own row left out.
  void runCheck(RegisterKind kind, db::Connection& connection, bool local);
  QString resultText() const;
  QPlainTextEdit* resultBox() const { return oTxtResult; }

 protected:
  void done(int result) override;

 private:
  void printResult();
  void remoteCheck();

  OverlapWindowContext mContext;
  OverlapWindowInput mInput;
  QPlainTextEdit* oTxtResult = nullptr;
};

}  // namespace spatial
