#pragma once
// One fuzz target: VX_FUZZ_TARGET(name) { ... } defines the function that
// takes one input. Built for libFuzzer it is the fuzzer's entry point;
// otherwise it is registered under its name for the corpus replay.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::fuzz {

using TargetFunction = void (*)(const std::uint8_t* data, std::size_t size);
bool RegisterTarget(const char* name, TargetFunction function);
TargetFunction FindTarget(const std::string& name);

}  // namespace vx::fuzz

#ifdef VX_FUZZ_LIBFUZZER
#define VX_FUZZ_TARGET(name)                                                            \
    static void VxFuzzTarget_##name(const std::uint8_t* data, std::size_t size);        \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        VxFuzzTarget_##name(data, size);                                                \
        return 0;                                                                       \
    }                                                                                   \
    static void VxFuzzTarget_##name(const std::uint8_t* data, std::size_t size)
#else
#define VX_FUZZ_TARGET(name)                                                     \
    static void VxFuzzTarget_##name(const std::uint8_t* data, std::size_t size); \
    [[maybe_unused]] static const bool vxFuzzRegistered_##name =                 \
        vx::fuzz::RegisterTarget(#name, VxFuzzTarget_##name);                    \
    static void VxFuzzTarget_##name(const std::uint8_t* data, std::size_t size)
#endif

// A finding that is not a crash (a file outside the scratch folder, a
// broken promise of a reader): reported and ended like a crash.
#define VX_FUZZ_CHECK(condition)                            \
    do {                                                    \
        if (!(condition)) {                                 \
            vx::fuzz::Fail(#condition, __FILE__, __LINE__); \
        }                                                   \
    } while (false)

namespace vx::fuzz {
[[noreturn]] void Fail(const char* what, const char* file, int line);
}  // namespace vx::fuzz
