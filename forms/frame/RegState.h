#pragma once
// The variables by which the registration screens hand a case to one another and to the windows they
// open (the selected rows, the coordinates to check, licence numbers, the print texts ...), besides
// those the shell already keeps (the open screens, the browse flag, the query table, the current
// figure and case), which RegShell reaches. The shell keeps one instance with the rest of the
// program's global state; tests make their own.

#include "forms/frame/RecordSelection.h"

#include <QString>

namespace forms {

/// Positions of the registration windows in RegShell::openRegForms().
enum RegFormFlag {
  kRegisterFlag = 0,  // Register, new registrations
  kUpdateFlag = 1,    // update, changes
  kExtentFlag = 2,    // extent, extensions
  kFinishFlag = 3,    // Finish, cancellations
  kPertectFlag = 4,   // Pertect_Area, planning areas
  kPreAreaFlag = 5,   // Pre_Area, delineations
  kCessionFlag = 6    // Cession, transfers
};

/// The texts of a case that a screen hands to the print dialog and the licence-number dialog.
struct PrintTexts {
  QString holder;
  QString acceptDate;
  QString mineral;
  QString area;       // km² with at most four decimals
  QString fee;        // the yearly use fee in yuan, "0.00"
  QString validity;   // "yyyy年mm月至yyyy年mm月"
  QString issueDate;  // year-month-day as typed
};

struct RegState {
  RecordSelection querySelection;  // rows handed to a screen; the receiver empties it
  QString checkCood;               // coordinates handed to the overlap window
  QString newXkzh;                 // the licence number of the case (licence dialog result)
  QString curXkzh;                 // the licence handed to the fee screens and pickers
  QString oldXkzh;                 // the former licence of a change or extension
  bool jkFromRegister = false;     // the price screen opens on curXkzh at once
  QString curOperation;            // "变更" or "转让" while those screens are open
  PrintTexts print;

  /// Empties the texts that describe one case (coordinates, licence numbers, print texts), so that
  /// nothing of a case shown before reaches a window opened for another.
  void clearCaseTexts();
};

}  // namespace forms
