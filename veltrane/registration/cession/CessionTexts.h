#pragma once
// The texts of the boxes of a transfer application (采矿转让登记), the values its checks read; the
// screen takes them from its boxes (of).

#include <QString>
#include <array>

namespace registration {

struct CessionBoxes;

/// The texts of the boxes that the checks read, taken at one moment; a missing box reads "".
struct CessionTexts {
  std::array<QString, 58> p1;
  std::array<QString, 13> sp;
  std::array<QString, 18> bg;

  static CessionTexts of(const CessionBoxes& boxes);
};

}  // namespace registration
