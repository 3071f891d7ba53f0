#pragma once

namespace casecoords {

// The progress bar of a layer import (the layer import window's bar), as Import_TableToLayer drives
// it: shown with a maximum and the value 0, advanced row by row, hidden at the end; the window is
// repainted after each step and after each message.

class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  /// Shows the bar with this maximum (1 to 32767) and the value 0.
  virtual void start(int maximum) = 0;
  virtual int value() const = 0;
  virtual int maximum() const = 0;
  virtual void setValue(int value) = 0;
  /// Hides the bar.
  virtual void finish() = 0;
  /// Repaints the window that shows the bar.
  virtual void refresh() = 0;
};

}  // namespace casecoords
