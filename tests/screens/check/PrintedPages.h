#pragma once
// The rules a printout must keep, read back from the PDF the program wrote (support/PdfText.h): the
// print fonts only, no radical or compatibility look-alike in its text, each text bound into it read
// back as bound, and a number (a licence number) never broken across two lines of a printed page.
// The screen walk sends every print job of a command into a PDF file of its own and checks it.

#include "ScreenRules.h"

#include <QString>
#include <QStringList>

namespace screencheck {

inline const QString kNumberBroken = QStringLiteral("number broken across lines");
inline const QString kNotAsBound = QStringLiteral("printout does not read back as bound");

/// The findings of one printout: each number of `bound` broken across lines under kNumberBroken,
/// every other fault under kNotAsBound; the window is `printout`, the widget the file's name. A bound
/// text the printout does not hold at all is no finding (a list need not print every right).
QList<Finding> checkPrintout(const QString& pdf, const QString& printout, const QStringList& bound);

}  // namespace screencheck
