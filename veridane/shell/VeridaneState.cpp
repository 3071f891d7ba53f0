/*
 * Ends the session's database use, destroying the comparison connections but keeping the main
 * connection object after closing it.
 */
#include "veridane/shell/VeridaneState.h"

namespace veridane {

void VeridaneState::closeAll() {
  gCheckConnCK.reset();
  gCheckConnTK.reset();
  gCheckConnYQ.reset();
  if (gMainConn) gMainConn->close();
}

}  // namespace veridane
