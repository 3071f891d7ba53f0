#pragma once
// The two collection notices as cells: the layout of the title and body grids, the input check that
// writes amounts, remark and total into them, and the total in capital numerals. Plain code over
// the dialog's box texts, so a notice is laid out and checked without a window.

#include "common/core/runtime/Decimal.h"
#include "common/gui/sheets/SheetGrid.h"

#include <QString>
#include <array>

namespace fees {

/// 0: the use-fee and price notice (使用费、价款收取通知); 1: the registration-fee voucher (登记费收取凭证).
enum class NoticeKind { UseFeeAndPrice = 0, Voucher = 1 };

/// The texts of the dialog's boxes: Text1(0)…Text1(17) of the notice, Text2(0)…Text2(10) of the voucher.
struct NoticeBoxes {
  std::array<QString, 18> text1;
  std::array<QString, 11> text2;
};

/// The two grids a notice prints from and its fonts (title, body).
struct NoticeGrids {
  sheets::SheetGrid title;  // TNFLEX
  sheets::SheetGrid body;   // TBFLEX
  sheets::SheetFont titleFont;
  sheets::SheetFont bodyFont;
};

/// Builds both grids afresh for the notice: sizes, merge flags, alignments, fonts and fixed texts.
void Layout_Notice(NoticeKind kind, NoticeGrids& grids);

/// Tests the boxes of the notice in their order; on the first failure returns its message (shown
/// with the title "错误") and leaves the grids as laid out. Otherwise writes the remark, the places
/// of each amount and the total (or the voucher's title lines) and returns the empty text.
/// An amount of 1,000,000,000 元 or more, or such a total, does not fit the nine whole places and is
/// refused with a message naming the box.
/// The notice's title, printed at its head: "采矿权使用费、价款收取通知" or "Veltrane费用收取通知".
QString noticeTitle(NoticeKind kind);

QString Check_Input(NoticeKind kind, const NoticeBoxes& boxes, NoticeGrids& grids);

/// The total in capital numerals under the nine places 万 仟 佰 拾 万 仟 佰 拾 元, every digit with its
/// unit (zeros included), a blank place as four blanks and its unit; 0 gives the bare place row.
/// 角 and 分 follow 元 when the total has them (the blank places in front are then left out, so the
/// text fits its cell), and a negative total writes 负 before its first figure.
QString Amount_To_Capital(const money::Decimal& amount);

/// The eleven place characters of an amount box (nine whole places, 角, 分): the text to the nearest
/// hundredth, blanks in front; a text of blanks gives eleven blanks.
QString amountPlaces(const QString& boxText);

/// The three-line remark of the use-fee and price notice (lines joined by CR LF).
QString noticeRemark(const NoticeBoxes& boxes);

/// A date text from 1900/1/1 to 4000/1/1, both included.
bool Is_Date(const QString& text);

}  // namespace fees
