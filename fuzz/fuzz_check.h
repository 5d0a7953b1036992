// Shared by the fuzz targets: the check that an invariant holds, and the
// entry point that libFuzzer calls.
//
// The same target sources are built twice: as libFuzzer executables (with
// TW_FUZZ_TARGET defined) and into the regression test, which replays every
// saved input.  A failed check aborts under the fuzzer, so it keeps the
// reproducer; under the test it is reported and the replay goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tw::fuzz {

using FailureHandler = void (*)(const std::string& what);
inline FailureHandler g_failureHandler = nullptr;

inline void Check(bool ok, const std::string& what) {
  if (ok) return;
  if (g_failureHandler) {
    g_failureHandler(what);
    return;
  }
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace tw::fuzz

#ifdef TW_FUZZ_TARGET
#define TW_FUZZ_ENTRY(function)                                             \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    return function(data, size);                                            \
  }
#else
#define TW_FUZZ_ENTRY(function)
#endif
