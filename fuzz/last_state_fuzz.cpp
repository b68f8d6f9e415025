// Feeds random files to the last-state file reader and writer under libFuzzer
// with AddressSanitizer and UBSan. Built only with -DQOR_FUZZ=ON (clang).
#include "file_readers_fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qor::fuzz::scratchInMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qor::fuzz::runLastStateInput(data, size);
    return 0;
}
