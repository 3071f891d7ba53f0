#pragma once
// The check after any write that spans the register, the map library and its attribute database:
// in each registration layer no figure lacks its attribute row and no row lacks its figure, and the
// cases with rows are the ones the register gives a figure there (a pending application in
// 采矿申请受理, a registered right in 采矿申请登记, a completed delineation in 划定矿区范围).

#include "tests/support/veltrane/NewRegFixture.h"

/// Adds a test failure for every disagreement.
void expectStoresAgree(db::Connection& registerDb, mapengine::MapLibrary& library, db::Connection& mapDb);
void expectStoresAgree(NewRegDatabase& data, NewRegMap& maps);
/// The disagreements, a line each naming the layer and the cases; empty when the stores agree.
QStringList storesDisagreements(db::Connection& registerDb, mapengine::MapLibrary& library, db::Connection& mapDb);
