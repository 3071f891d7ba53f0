#pragma once
// The texts of the boxes of a delineation application (划定矿区范围), the values its checks read; the
// screen takes them from its boxes (of).

#include <QString>
#include <array>

namespace registration {

struct PreAreaBoxes;

/// The texts of the boxes that the checks read, taken at one moment; a missing box reads "".
struct PreAreaTexts {
  std::array<QString, 24> p1;
  std::array<QString, 11> sp;

  static PreAreaTexts of(const PreAreaBoxes& boxes);
};

}  // namespace registration
