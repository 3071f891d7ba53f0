#pragma once
// The pinyin-initials table ABIT.SYS of the program folder and the conversion of a text into the
// initials of its Chinese characters.
//
// ABIT.SYS holds one byte per cell of the GB2312 Chinese rows, from code B0A1 in code order, 94
// cells a row (second byte A1 to FE): the cell of the character with GB2312 bytes hi, lo is
// (hi - 0xB0) * 94 + (lo - 0xA1). Its byte is the offset of the character's pinyin initial from "a"
// (0 for a, 1 for b ...); kNoInitial marks a cell without a character or without a reading. No
// header; a table of both levels (up to F7FE) has 6768 bytes, and the file must be shorter than
// 32768 bytes. The build generates it (resources/tools/mkabit.cpp).

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace abit {

inline constexpr char kFileName[] = "ABIT.SYS";
/// The byte of a cell that has no initial: its character keeps its own form.
inline constexpr unsigned char kNoInitial = 0xFF;
/// Cells of both levels of GB2312 Chinese characters (rows B0 to F7).
inline constexpr int kFullTableSize = 72 * 94;
inline constexpr int kMaxFileSize = 32767;

/// The cell number of a GB2312 character; -1 for bytes outside the Chinese rows (hi below B0, lo
/// outside A1..FE).
int cellNumber(unsigned char hi, unsigned char lo);

/// The table in memory; abit::table() is the process's one.
class AbitTable {
 public:
  /// Reads the whole file. False, with the table left as it was, when the file is missing,
  /// unreadable, empty or 32768 bytes or longer; *error then says why in the user's words.
  bool load(const QString& path, QString* error = nullptr);
  void setCells(QByteArray cells) { mCells = std::move(cells); }
  const QByteArray& cells() const { return mCells; }

  /// To_Initials: the text with every Chinese character that the table covers replaced by its
  /// lower-case initial; every other character (Latin letters and digits as they are, symbols,
  /// characters outside GB2312 or beyond the table) unchanged.
  QString toInitials(QStringView text) const;

 private:
  QByteArray mCells;
};

/// The process's table, filled by Load_ABIT.
AbitTable& table();

/// Load_ABIT: reads ABIT.SYS of the program folder into the process's table. The main window calls it
/// once while it loads; a failure is reported by the caller with *error.
bool Load_ABIT(QString* error = nullptr);

/// To_Initials with the process's table.
QString To_Initials(QStringView text);

}  // namespace abit
