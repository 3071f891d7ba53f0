#pragma once
// The delineation approval letter (划定矿区范围批复): the ten values the delineation screen hands over
// (set_data), the stored letter of the document register or else the default letter composed from
// them (Make_PF), and the joining of multi-line values into one line (Join_Lines).

#include "veltrane/documents/DocumentDraft.h"
#include "veltrane/registration/prearea/PreAreaTexts.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace registration {

/// The approval letter's values: applicant, geological reserves, recoverable reserves, planned capacity, period
/// (years), end of the reservation, corner points, upper and lower depth, area (km²). An empty box
/// gives a run of blanks that leaves room to write the value in by hand.
using ZoneLetterData = std::array<QString, 10>;

/// set_data: the values from the delineation screen's boxes and the grid's coordinate string; the
/// line breaks of the multi-line boxes (reserves, capacity) written as CR LF.
ZoneLetterData set_data(const PreAreaTexts& texts, const QString& coordinates);

/// Join_Lines: the text with every CR LF removed, unless the text begins with one (then unchanged).
QString Join_Lines(const QString& text);

/// The default body of the letter from the values, each line ended by CR LF.
QString zoneLetterBody(const ZoneLetterData& data);

/// What Make_PF sets.
struct ZoneLetter {
  documents::DocumentDraft draft;  // heading, number, copy-to line, date, body, writer, signer
  bool stored = false;             // the letter came from 发文记录 (else composed: 编 辑 is offered)
  bool failed = false;             // reading 发文记录 failed (the message was shown)
};

/// Make_PF: the stored letter of case sqxh (项目类型 10, 公文类别 划定矿区范围批复), else the default
/// letter: number docNo2 + "[year]0000号", "抄送：", the issue date ("yyyy-m-d" as typed, else today)
/// as "yyyy年m月d日", the default body, no writer or signer.
ZoneLetter Make_PF(db::Connection& connection, qint32 sqxh, const QString& docNo2, const QString& issueDate,
                   const ZoneLetterData& data, const QDate& today = QDate::currentDate());

}  // namespace registration
