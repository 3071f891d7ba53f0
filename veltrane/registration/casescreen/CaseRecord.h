#pragma once
// The part that the records of the case screens share: the screen's field table, whose table is the
// case table (a row per application, keyed by 申请序号), the program context, and the binder of the
// plain boxes (text, number and date) that the field table describes. A record says which box a
// field-table row names (boxOf) and writes its own columns around the bound ones.

#include "common/core/db/Record.h"
#include "common/core/helpers/Glossary.h"
#include "forms/frame/RecordBinder.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace forms {
class FieldTable;
}  // namespace forms
class QWidget;
namespace db {
class Connection;
}

namespace registration {

/// What the record needs of the program beyond its boxes.
struct RecordContext {
  db::Connection* connection = nullptr;  // the register (the design-scale unit of a mineral)
  QString dbVersion;                     // "" leaves out the acquisition-mode rows
  bool dbUpgraded = false;               // 所在行政区 is written and shown
  const std::vector<glossary::MineralCode>* mineralCache = nullptr;  // the mineral codes read at login
};

class CaseRecord {
 public:
  virtual ~CaseRecord() = default;
  CaseRecord(const CaseRecord&) = delete;
  CaseRecord& operator=(const CaseRecord&) = delete;

 protected:
  CaseRecord(const forms::FieldTable& fields, RecordContext context);

  /// The case table (the field table's).
  const QString& caseTable() const;
  /// The box of a field-table row; nullptr when the screen has none.
  virtual QWidget* boxOf(const QString& array, int index) const = 0;
  /// Binds the box of every field-table row whose rule is not Custom; a Versioned row is written and
  /// shown only while versionGate answers true (none given: always). Called by the derived
  /// constructor, once its boxes are set.
  void bindBoxes(const std::function<bool()>& versionGate = {});

  const forms::FieldTable& mFields;
  RecordContext mContext;
  forms::RecordBinder mBinder;
};

}  // namespace registration
