#pragma once
// The texts of the boxes of a change application (采矿变更登记), the values its checks read; the
// screen takes them from its boxes (of).

#include <QString>
#include <array>

namespace registration {

struct UpdateBoxes;

/// The texts of the boxes that the checks read, taken at one moment; a missing box reads "".
struct ChangeTexts {
  std::array<QString, 21> bg;
  std::array<QString, 23> sp;
  QString kcdm;

  static ChangeTexts of(const UpdateBoxes& boxes);
};

}  // namespace registration
