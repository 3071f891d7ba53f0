#pragma once
// Shows the user that the program waits for another one (a file another clerk is writing). The
// programs install a handler that shows the busy pointer; without one nothing is shown. Waits may
// nest: the handler hears of the first start and of the last end only.

#include <functional>

namespace ui {

/// Called with true when a wait starts and with false when it ends.
using WaitHandler = std::function<void(bool waiting)>;

/// Installs the handler (an empty one shows nothing); returns the previous one.
WaitHandler installWaitHandler(WaitHandler handler);

/// A wait in progress, from construction to destruction.
class WaitNotice {
 public:
  WaitNotice();
  ~WaitNotice();
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;
};

}  // namespace ui
