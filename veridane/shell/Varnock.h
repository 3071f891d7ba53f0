#pragma once
// The tool's start-up (Main): the required files, the splash, the main window, the login (from the
// credentials handed over by Veltrane, from a command line typed by hand, or through the login
// dialog) and the status bar. Where the start-up ends the tool, it calls state.endProgram() and
// returns nullptr.

#include "common/core/helpers/VeridaneHandOver.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace veridane {

class DCMain;
struct VeridaneState;

class Varnock {
 public:
  explicit Varnock(VeridaneState& state);
  ~Varnock();

  /// Runs the start-up. `arguments` are the program's arguments (the program folder option taken
  /// out); `handedOver` the credentials Veltrane handed over, used only with --login-handed-over.
  /// Returns the main window, shown and logged in, or nullptr when the tool ended.
  std::unique_ptr<DCMain> Main(const QStringList& arguments,
                               const std::optional<VeridaneHandOver::Credentials>& handedOver);

  /// The 1.5-second pause that lets window events run (tests shorten it).
  std::function<void()> pause;
  /// Shows the login dialog modally: true after a successful login (tests script it).
  std::function<bool(DCMain&)> loginDialog;
  /// The in-place upgrade handed to the login (empty: an older file is refused). By default the
  /// DatabaseUpgrade of the database file, refused while Veltrane, which started the tool, holds it open.
  std::function<bool(QWidget* parent)> upgrade;

  /// The program's required files: 数据核查参数.sys and ABIT.SYS in the program folder.
  static bool requiredFilesExist();

 private:
  bool loginFromCommandLine(DCMain& window, const VeridaneHandOver::Credentials& credentials);
  void fillStatus(DCMain& window);
  bool upgradeDatabase(QWidget* parent);
  VeridaneState& mState;
  bool mHandedOver = false;  // started by Veltrane, which keeps the database open
};

}  // namespace veridane
