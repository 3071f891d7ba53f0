#pragma once
// The texts of the boxes of an extension application (采矿延续登记), the values its checks read; the
// screen takes them from its boxes (of).

#include <QString>
#include <array>

namespace registration {

struct ExtentBoxes;

/// The texts of the boxes that the checks read, taken at one moment; a missing box reads "".
struct ExtentTexts {
  std::array<QString, 14> yx;
  std::array<QString, 23> sp;

  static ExtentTexts of(const ExtentBoxes& boxes);
};

}  // namespace registration
