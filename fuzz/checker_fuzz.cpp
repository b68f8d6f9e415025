// Feeds random pipe lines and header lines to the checker under libFuzzer
// with AddressSanitizer and UBSan. Built only with -DQOR_FUZZ=ON (clang).
#include "checker_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qor::fuzz::runCheckerInput(data, size);
    return 0;
}
