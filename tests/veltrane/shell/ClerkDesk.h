#pragma once
// One clerk's work on stores shared with other clerks (other processes), as the case screens do it
// without their windows: each kind of work first prepares its case the way the screens save it
// (counted apart), then completes it. A clerk's licence numbers carry an authority code of its own
// (11k000) and its mine names its number, so clerks never refuse each other's cases.

#include "forms/coords/MapContext.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

enum class ClerkWork { NewRegistration, Change, Extension, Transfer, Cancellation, Delineation, Revocation, Import };

/// Every kind of work, in the order a clerk goes round them.
const QList<ClerkWork>& allClerkWork();
QString workName(ClerkWork work);
std::optional<ClerkWork> workNamed(const QString& name);

/// A prepared case, as text so that another process can complete it.
struct DeskCase {
  ClerkWork work = ClerkWork::NewRegistration;
  qint32 serial = 0;   // the case row's 申请序号 (the right's for a revocation)
  QString licence;     // the right's licence number (new registration: the number allocated)
  QString newLicence;  // change, extension: the number the completed right gets
  QString name;        // mine name

  QString toText() const;
  static std::optional<DeskCase> fromText(const QString& text);
};

class ClerkDesk {
 public:
  /// clerk: 1..9. map: the shared library and its attribute database, tied to conn.
  ClerkDesk(db::Connection& conn, MapContext& map, int clerk, QString logPath);

  /// Stores the case the work needs (a registered right with its figure first where it acts on
  /// one); nullopt when a write failed (failure() says why).
  std::optional<DeskCase> prepare(ClerkWork work);
  /// Completes a prepared case; false when it was not completed (failure() says why).
  bool complete(const DeskCase& deskCase);
  /// Whether the register holds the case completed (the revoked right gone); nullopt for the import,
  /// which leaves the register as it was either way.
  std::optional<bool> isDone(const DeskCase& deskCase);
  QString failure() const { return mFailure; }

 private:
  bool fail(const QString& why);
  QString nextName();
  QString nextBlock();
  std::optional<qint32> insertCase(const QString& table, const QStringList& columns, const QVariantList& values);
  std::optional<QString> allocateLicence(qint32 serial, QChar typeDigit);
  QString proposedLicence(QChar typeDigit);
  bool drawCase(const QString& layer, qint32 serial);
  std::optional<DeskCase> registeredRight(ClerkWork work);
  bool completeNew(const DeskCase& c);
  bool completeRewrite(const DeskCase& c);
  bool completeCancellation(const DeskCase& c);
  bool completeDelineation(const DeskCase& c);

  db::Connection& mConn;
  MapContext& mMap;
  int mClerk = 1;
  QString mLogPath;
  QString mCode;  // the clerk's authority code
  int mCount = 0;
  QString mFailure;
};
