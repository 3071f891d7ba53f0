#pragma once
// The values of the information pop-ups of a picked figure, one text per label in the pop-up's
// order: 矿山信息 (Fill_LJS_Info) for registered rights and pending applications, 划定矿区范围
// (Fill_HD_Info) and 国家规划范围 (Fill_GJ_Info). Every label gets a value (empty for Null), so a
// refill never leaves an earlier value standing.

#include "common/core/db/Record.h"
#include "common/core/helpers/Glossary.h"

#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace mapwindow {

enum class PopupKind {
  Right,        // 矿山信息, frmQueryLJS
  Delineation,  // 划定矿区范围, hd_info
  Planning      // 国家规划范围, gj_info
};

/// The captions of a pop-up's labels, in order.
QStringList popupCaptions(PopupKind kind);
/// The window caption of a pop-up.
QString popupTitle(PopupKind kind);

/// The two give the failure when a code's name or unit cannot be read.
db::ReadResult<QStringList> Fill_LJS_Info(const db::Record& row, db::Connection& mainConn,
                                          const std::vector<glossary::MineralCode>& minerals);
db::ReadResult<QStringList> Fill_HD_Info(const db::Record& row, db::Connection& mainConn,
                                         const std::vector<glossary::MineralCode>& minerals);
QStringList Fill_GJ_Info(const db::Record& row);

}  // namespace mapwindow
