#pragma once
// The texts of the boxes of a cancellation application (采矿注销登记), the values its checks read; the
// screen takes them from its boxes (of).

#include <QString>
#include <array>

namespace registration {

struct FinishBoxes;

/// The texts of the boxes that the checks read, taken at one moment; a missing box reads "".
struct FinishTexts {
  std::array<QString, 19> zx;
  std::array<QString, 23> sp;

  static FinishTexts of(const FinishBoxes& boxes);
};

}  // namespace registration
