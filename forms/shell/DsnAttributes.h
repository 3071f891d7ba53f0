#pragma once
// The small form that stands in for a driver's own setup dialog when a new ODBC data source is
// registered: the attributes of the data source (server, port, database ...) as name and value.

#include "forms/shell/OdbcRegistration.h"

#include <QDialog>

class QTableWidget;

namespace forms {

class DsnAttributes : public QDialog {
  Q_OBJECT
 public:
  DsnAttributes(const QString& dataSource, const QString& driver, QWidget* parent = nullptr);

  /// The rows with a name, in order (an empty last row is left for further attributes).
  OdbcAttributes attributes() const;
  QTableWidget* table() const { return mTable; }

 private:
  QTableWidget* mTable;
};

}  // namespace forms
