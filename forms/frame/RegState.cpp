#include "forms/frame/RegState.h"

void RegState::clearCaseTexts() {
  checkCood.clear();
  newXkzh.clear();
  curXkzh.clear();
  oldXkzh.clear();
  print = PrintTexts{};
}
