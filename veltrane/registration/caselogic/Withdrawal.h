#pragma once
// The withdrawal (撤单) of an application of 采矿申请登记, after the screen has asked its questions: the
// row, on request the price rows of its licence, and the case's figures with their attribute rows
// (in 采矿申请登记 and 采矿申请受理) are removed in one unit of work. Only a withdrawal that removed the
// row is logged.

#include "common/core/db/Connection.h"

#include <QString>
#include <QStringList>

namespace forms {
struct MapContext;
}  // namespace forms

namespace registration {

struct WithdrawOutcome {
  bool removed = false;          // the row of 采矿申请登记 was deleted
  int priceRows = 0;             // rows of 采矿权价款 deleted with it
  db::DbResult error;            // !ok: the register refused; nothing was deleted
  QString mapFailure;            // not empty: the map refused (its message); nothing was deleted
  bool recoveryPending = false;  // the map could not be put back at once: the next login does it

  bool ok() const { return error.ok && mapFailure.isEmpty(); }
};

/// Deletes the row of sqxh; with priceLicence not empty also the rows of 采矿权价款 of that licence;
/// with a map, the case's figures and rows. When the row is not there (any more) nothing is deleted
/// and removed is false.
WithdrawOutcome withdrawApplication(db::Connection& connection, qint32 sqxh, const QString& priceLicence = {},
                                    forms::MapContext* map = nullptr);

/// Deletes the row sqxh of a case table and its figures with their attribute rows in the layers, in
/// one unit of work; without a map only the rows, in one transaction.
WithdrawOutcome withdrawWithFigures(db::Connection& connection, const QString& table, const QStringList& layers,
                                    qint32 sqxh, const QString& priceLicence = {}, forms::MapContext* map = nullptr);

/// Deletes the row sqxh of another case table (no figures), with priceLicence not empty also the
/// price rows of that licence, in one transaction.
WithdrawOutcome withdrawCase(db::Connection& connection, const QString& table, qint32 sqxh,
                             const QString& priceLicence = {});

/// The log line of a withdrawal that removed its row: in selection mode "采矿申请登记库的【name】项目被
/// 非法删除!", otherwise "【name】采矿新立申请被撤单!".
QString withdrawalLogText(const QString& mineName, bool selectionMode);

}  // namespace registration
