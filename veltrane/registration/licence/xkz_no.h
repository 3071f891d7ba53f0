#pragma once
// The licence-number dialog: proposes the next number for the case being signed off, shows the free
// serials, checks that a number the clerk typed is not in use and hands the number back. The caller
// stores it (licenceno::storeLicenceNumber); the dialog writes nothing. The number it proposed is handed
// back even when another clerk took it meanwhile: the writer then moves on to the next free serial.

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace db {
class Connection;
}

namespace registration {

class xkz_no : public QDialog {
  Q_OBJECT
 public:
  struct Case {
    QString unitCode;   // six-digit code, a blank, the authority's name
    QString issueDate;  // the print texts' issue date: year-month-day, four-digit year
    QString table;      // the case table; chooses the type digits offered
    QString current;    // the case's number before opening, "" when it has none
  };

  xkz_no(db::Connection& connection, Case theCase, QWidget* parent = nullptr);

  /// The accepted number after exec() returned Accepted; "" when cancelled.
  QString number() const { return mNumber; }
  /// True when the accepted number carries the serial the dialog proposed for its authority (not
  /// one the clerk typed): the caller then stores it as LicenceChoice::Proposed, which moves on to the
  /// next free serial when another clerk took this one meanwhile.
  bool proposalTaken() const { return mProposalTaken; }

  /// xkz_no.Get_Next_Serial: the proposed serial for an authority code ("" after a failed query,
  /// which has been reported).
  QString Get_Next_Serial(const QString& code);
  /// xkz_no.List_Free_Serials: fills kong_list for the code and year shown and shows Frame3.
  void List_Free_Serials();

  // The controls, for the screen's tests.
  QComboBox* Combo2() const { return mCombo2; }
  QLineEdit* Text2() const { return mText2; }
  QComboBox* Combo1() const { return mCombo1; }
  QLineEdit* Text3() const { return mText3; }
  QPushButton* Command1(int index) const { return mCommand1[index]; }
  QFrame* Frame3() const { return mFrame3; }
  QPlainTextEdit* kong_list() const { return mKongList; }
  QPushButton* Command2() const { return mCommand2; }

 private:
  void build();
  void confirm();
  void cancel();

  db::Connection& mConnection;
  Case mCase;
  QString mNumber;
  QString mProposedCode;    // the authority code of the last proposal
  QString mProposedSerial;  // the serial proposed for it
  bool mProposalTaken = false;
  QComboBox* mCombo2 = nullptr;
  QLineEdit* mText2 = nullptr;
  QComboBox* mCombo1 = nullptr;
  QLineEdit* mText3 = nullptr;
  QPushButton* mCommand1[3] = {};
  QFrame* mFrame3 = nullptr;
  QLabel* mLabel2[2] = {};
  QPlainTextEdit* mKongList = nullptr;
  QPushButton* mCommand2 = nullptr;
};

}  // namespace registration
