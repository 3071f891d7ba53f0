#pragma once
// The variables by which the registration screens hand a case to one another and to the windows they
// open (gQuerySelection, gCheckCood, gNewXkzh, the print texts ...), besides those the shell already
// keeps in its global state (gOpenRegForms, gRegBrowse, gQueryTable, gCurEntityOID,
// the current case), which RegShell reaches. The shell keeps one instance with the rest of the
// program's global state; tests make their own.

#include "forms/frame/RecordSelection.h"

#include <QString>

/// Positions of the registration windows in RegState::openRegForms.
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
  QString holder;      // gPrintHolder
  QString acceptDate;  // gPrintAcceptDate
  QString mineral;     // gPrintMineral
  QString area;        // gPrintArea, km² with at most four decimals
  QString fee;         // gPrintFee, the yearly use fee in yuan, "0.00"
  QString validity;    // gPrintValidity, "yyyy年mm月至yyyy年mm月"
  QString issueDate;   // gPrintIssueDate, year-month-day as typed
};

struct RegState {
  RecordSelection querySelection;  // gQuerySelection: rows handed to a screen; the receiver empties it
  QString checkCood;               // gCheckCood: coordinates handed to the overlap window
  QString newXkzh;                 // gNewXkzh: the licence number of the case (licence dialog result)
  QString curXkzh;                 // gCurXkzh: the licence handed to the fee screens and pickers
  QString oldXkzh;                 // gOldXkzh: the former licence of a change or extension
  bool jkFromRegister = false;     // gJKFromRegister: the price screen opens on curXkzh at once
  QString curOperation;            // gCurOperation: "变更" or "转让" while those screens are open
  PrintTexts print;

  /// Empties the texts that describe one case (coordinates, licence numbers, print texts), so that
  /// nothing of a case shown before reaches a window opened for another.
  void clearCaseTexts();
};
