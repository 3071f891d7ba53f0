/*
 * Prepares the reply letter of a delineation. set_data turns the boxes and the coordinate text
 * into ten strings, zoneLetterBody sets them into the fixed wording by index, and Make_PF returns
 * either the letter already stored for the case or a new draft. The meaning of each index is an
 * agreement between set_data and zoneLetterBody, so both must change together.
 */
#include "veltrane/registration/prearea/PreAreaLetter.h"

#include "common/core/helpers/CoordTokens.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"
#include "veltrane/documents/DocumentHead.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/registration/prearea/PreAreaFields.h"
#include "veltrane/registration/prearea/PreAreaRecord.h"

namespace registration {

namespace {

// The width applies to an empty value alone, leaving a gap to write in; a filled value is neither
// padded nor cut.
QString orBlanks(const QString& value, int width) {
  return value.isEmpty() ? QString(width, u' ') : value;
}

// A multi-line box gives its lines apart by LF alone; the letter's lines end with CR LF, as the
// joining of the lines expects.
QString crLfLines(const QString& text) {
  // Existing CR LF pairs are reduced to LF first; otherwise their LF would be replaced again and
  // give CR CR LF.
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

QString chineseDate(const QDate& date) {
  return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

}  // namespace

ZoneLetterData set_data(const PreAreaTexts& t, const QString& coordinates) {
  ZoneLetterData d;
  d[0] = orBlanks(t.sp[preareabox::kReviewApplicant], 4);
  d[1] = orBlanks(crLfLines(t.p1[preareabox::kGeologicalReserves]), 6);
  d[2] = orBlanks(crLfLines(t.p1[preareabox::kMineableReserves]), 6);
  d[3] = orBlanks(crLfLines(t.p1[preareabox::kPlannedCapacity]), 4);
  d[4] = orBlanks(t.p1[preareabox::kPeriod], 2);
  // The end of the reservation comes from this case only; without one the clerk writes it in.
  const QDate end = vb::cDate(t.p1[preareabox::kValidTo]).value_or(QDate());
  // Year and month suffice, as the letter goes on with 底前: 2026/05/31 gives 2026年5月. An empty or
  // unreadable date gives six blanks.
  d[5] = end.isValid() ? QStringLiteral("%1年%2月").arg(end.year()).arg(end.month()) : QString(6, u' ');
  // Counted from the coordinate text and not typed by the clerk, so it has no blank form.
  d[6] = QString::number(coords::GetPointCount(coordinates));
  d[7] = orBlanks(t.p1[preareabox::kUpperDepth], 3);
  d[8] = orBlanks(t.p1[preareabox::kLowerDepth], 3);
  d[9] = orBlanks(t.p1[preareabox::kArea], 4);
  return d;
}

// Works on CR LF pairs and leaves a lone LF in place, which is why set_data passes the multi-line
// texts through crLfLines first. "a", "b" and "c" on three lines become "abc", without a
// separator.
QString Join_Lines(const QString& text) {
  QString copy = text;
  const QString pair = QStringLiteral("\r\n");
  for (qsizetype at = copy.indexOf(pair); at > 0; at = copy.indexOf(pair)) copy.remove(at, 2);
  return copy;
}

QString zoneLetterBody(const ZoneLetterData& d) {
  const QString end = QStringLiteral("\r\n");
  QString body = d[0] + QStringLiteral("：") + end;
  body +=
      QStringLiteral("    根据《矿产资源开采登记管理办法》第四条的规定，现对你单位申请划定矿区范围批复如下：") + end;
  // The years of service have no entry in the data, so two blanks stand before 年.
  body += QStringLiteral("  一、矿区范围由") + d[6] + QStringLiteral("个拐点圈定，") + QStringLiteral("开采深度由") +
          d[7] + QStringLiteral("米至") + d[8] + QStringLiteral("米标高。") + QStringLiteral("矿区面积约") + d[9] +
          QStringLiteral("平方公里，") + QStringLiteral("地质储量") + Join_Lines(d[1]) + QStringLiteral("，") +
          QStringLiteral("可采储量") + Join_Lines(d[2]) + QStringLiteral("，") + QStringLiteral("规划生产能力为") +
          Join_Lines(d[3]) + QStringLiteral("，") + QStringLiteral("预计服务年限") + QStringLiteral("  年。") +
          QStringLiteral("矿区范围坐标见附表。") + end;
  body += QStringLiteral("  二、请依据批复的矿区范围，按照国家有关法律、") +
          QStringLiteral("法规的规定抓紧做好矿产资源开发利用方案的编制和可行性") +
          QStringLiteral("研究论证及其他有关工作，并每半年向登记机关报告一次项目进展情况。") + end;
  body += QStringLiteral("  三、本次批复的矿区范围预留期限为") + d[4] +
          QStringLiteral("年，请按《矿产资源开采登记管理办法》的规定做好各项准备工作，并于") + d[5] +
          QStringLiteral("底前持Veltrane申请资料到登记管理机关办理Veltrane手续。") +
          QStringLiteral("逾期未办理Veltrane手续，未领取采矿许可证，该矿区范围不予预留。") + end;
  body += end;
  body += QStringLiteral("附件：划定矿区范围坐标表") + end;
  return body;
}

// The data and the issue date count for a new draft alone; a stored letter keeps its own text even
// if the boxes have changed since.
ZoneLetter Make_PF(db::Connection& connection, qint32 sqxh, const QString& docNo2, const QString& issueDate,
                   const ZoneLetterData& data, const QDate& today) {
  ZoneLetter letter;
  documents::DocumentDraft& draft = letter.draft;
  draft.type = documents::kZoneReplyType;
  draft.table = PreAreaRecord::table();
  draft.sqxh = sqxh;
  draft.texts.head = documents::Get_DocHead(draft.type);
  const auto read = documents::findBySerial(connection, draft.type, sqxh, 10);
  // A failed read must not pass for "no letter stored", so the caller has to look at failed before
  // using the draft.
  if (!read.ok()) {
    letter.failed = true;
    return letter;
  }
  const std::optional<documents::StoredDocument>& stored = *read;
  if (stored) {
    // Assigning the stored texts overwrites the head as well, so the current one is kept aside and
    // put back.
    const QString head = draft.texts.head;
    draft.texts = stored->texts;
    draft.texts.head = head;
    draft.drafter = stored->drafter;
    draft.signer = stored->signer;
    letter.stored = true;
    return letter;
  }
  // The year comes from today, while the letter's date below comes from the issue date and falls
  // back to today when that cannot be read.
  draft.texts.number = docNo2 + u'[' + QString::number(today.year()) + QStringLiteral("]0000号");
  draft.texts.copyTo = QStringLiteral("抄送：");
  draft.texts.date = chineseDate(vb::cDate(issueDate).value_or(today));
  draft.texts.body = zoneLetterBody(data);
  return letter;
}

}  // namespace registration
