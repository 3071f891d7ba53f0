#pragma once
// One clerk's work on stores shared with other clerks (other processes), as the case screens do it
// without their windows: each kind of work first prepares its case the way the screens save it
// (counted apart), then completes it. The clerks of an office share one authority code, so they take
// licence numbers of one series at the same moment; a clerk's mine names carry its number and its
// figures lie in a square of its own.

#include "forms/coords/MapContext.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
}
namespace registration {
class SpatialChecks;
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
  /// The right's 申请序号 when the case was opened on it (a case of a registered right): the
  /// completion acts only on the right as it stood then. 0: none noted.
  qint32 rightSerial = 0;

  QString toText() const;
  static std::optional<DeskCase> fromText(const QString& text);
};

class ClerkDesk {
 public:
  /// clerk: 1..99. map: the shared library and its attribute database, tied to conn. authorityCode:
  /// the six digits of the authority whose licence numbers the clerk gives.
  ClerkDesk(db::Connection& conn, forms::MapContext& map, int clerk, QString logPath, QString authorityCode);
  /// An authority code of the clerk's own (1kk000), for an office of several authorities.
  static QString ownAuthorityCode(int clerk);

  /// Stores the case the work needs (a registered right with its figure first where it acts on
  /// one); nullopt when a write failed (failure() says why).
  std::optional<DeskCase> prepare(ClerkWork work);
  /// A registered right with its licence number and figure (DeskCase: its serial, licence and name).
  std::optional<DeskCase> registerRight();
  /// A case of a change, extension, transfer, cancellation or revocation of the right, stored as the
  /// screens store it (a change or extension with the new number the licence writer gives it), opened
  /// on the right as it stands now.
  std::optional<DeskCase> prepareOn(ClerkWork work, const DeskCase& right);
  /// Completes a prepared case; false when it was not completed (failure() says why).
  bool complete(const DeskCase& deskCase);
  /// Whether the register holds the case completed (the revoked right gone); nullopt for the import,
  /// which leaves the register as it was either way.
  std::optional<bool> isDone(const DeskCase& deskCase);
  QString failure() const { return mFailure; }
  /// The district and overlap checks the completions of a change or extension ask (by default every
  /// case passes); checks must outlive the desk's completions.
  void setSpatialChecks(registration::SpatialChecks* checks) { mChecks = checks; }

 private:
  bool fail(const QString& why);
  QString nextName();
  QString nextBlock();
  std::optional<qint32> insertCase(const QString& table, const QVariantMap& row);  // row: column -> value
  std::optional<QString> allocateLicence(const QString& table, qint32 serial, QChar typeDigit);
  QString proposedLicence(QChar typeDigit);
  bool drawCase(const QString& layer, qint32 serial, int projectType);
  bool completeNew(const DeskCase& c);
  bool completeRewrite(const DeskCase& c);
  bool completeCancellation(const DeskCase& c);
  bool completeTransfer(const DeskCase& c);
  bool completeDelineation(const DeskCase& c);

  db::Connection& mConn;
  forms::MapContext& mMap;
  int mClerk = 1;
  QString mLogPath;
  QString mCode;  // the clerk's authority code
  int mCount = 0;
  QString mFailure;
  registration::SpatialChecks* mChecks = nullptr;
};
