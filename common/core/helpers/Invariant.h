#pragma once
// The project's own assertion: MRR_INVARIANT(condition, what) stops the program with the file, the
// line and what did not hold when condition is false, in a build with the CMake option
// MRR_ASSERTIONS on (developers' builds and CI's tests); with it off (the demo, benchmarks) the
// condition is not evaluated. Independent of NDEBUG, which CI's optimised build sets.
// State only what must hold whatever the input: a condition a user or another program can make
// false is an error to return, not an invariant.

namespace invariants {

/// True in a build with the assertions on.
bool checked();
/// Ends the program after naming where and what did not hold (never returns).
[[noreturn]] void fail(const char* file, int line, const char* what);

}  // namespace invariants

#define MRR_INVARIANT(condition, what) \
  ((!::invariants::checked() || (condition)) ? static_cast<void>(0) : ::invariants::fail(__FILE__, __LINE__, what))
