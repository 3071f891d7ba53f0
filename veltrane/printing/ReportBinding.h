#pragma once
// The value codes of report cells and boxes and the texts they bind to.
//
// A cell or box of source type 1 holds a code in its text: "V" + n takes value n of the value list,
// "L" + n the n-th list value of the page shown (cells only), "M" + c + a template composes c values
// into literal text, each placeholder written "!V" + n + "!" ("M2面积!V7!平方公里，编号!V9!"). A cell or
// box of source type 4 holds a page-number format: "D+G", "G+D" or anything else.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace report {

constexpr int kValueCount = 501;  // value indices 0 to 500
using ValueList = std::array<QString, kValueCount>;

/// The number written after a code letter ("12abc" gives 12, "" gives 0), taken to the nearest
/// whole number, halves to even.
qint64 CodeNumber(QStringView digits);

struct ComposedText {
  QString text;
  QString badCode;  // the placeholder whose index lies outside 0..500; empty when all were bound
};

/// The text of an "M" code: every literal piece (before, between and after the placeholders) and
/// the values of the first c placeholders, c being the digit after "M". Placeholders past c stay
/// as they are written.
ComposedText ComposeTemplate(const QString& code, const ValueList& values);

/// "D+G": "第" + page + " 页  共" + count + " 页"; "G+D": "共" + count + " 页  第" + page + " 页";
/// anything else (also empty): "第" + page + " 页".
QString PageNumberText(const QString& format, int page, int count);

}  // namespace report
