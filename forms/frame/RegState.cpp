#include "forms/frame/RegState.h"

namespace forms {

void RegState::clearCaseTexts() {
  checkCood.clear();
  newXkzh.clear();
  curXkzh.clear();
  oldXkzh.clear();
  print = PrintTexts{};
}

}  // namespace forms
