#pragma once
// Helpers shared by the benchmarks.
