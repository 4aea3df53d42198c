/*
 * Produces repeatable filler bytes for server files from a table of full-scale sizes per
 * component. ComponentPadding looks up the size through FullPaddingSize and multiplies it by the
 * scale. It then passes that size to IncompressibleBytes, seeded with the FNV-1a hash of the
 * component name, which fills it from a splitmix64 stream. The same component and scale therefore
 * give identical bytes on every run, and unknown components get none.
 */
#include "padding.h"

#include <cstring>
#include <map>

#include "components/component_names.h"

namespace vx::demo {

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// splitmix64: fast, and its output does not compress.
std::uint64_t Next(std::uint64_t* state) {
    std::uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t HashOf(const std::string& text) {
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (const unsigned char c : text) {
        h = (h ^ c) * 0x100000001B3ull;
    }
    return h;
}

// Sizes near those of the real downloads, kept moderate: the demo holds
// each file twice (server tree and download cache).
const std::map<std::string, std::size_t>& FullSizes() {
    // Built once, on the first call; a component missing from this table gets a full size of 0 and
    // so no filler at any scale.
    static const std::map<std::string, std::size_t> sizes = {
        {names::kVc2005, 2600 * kKiB},      {names::kVc2008, 4 * kMiB},
        {names::kDotNet2, 12 * kMiB},       {names::kWindowsInstaller31, 2500 * kKiB},
        {names::kRuntime, 24 * kMiB},       {names::kSdk, 36 * kMiB},
        {names::kPython266, 8 * kMiB},      {names::kPywin32, 5 * kMiB},
        {names::kPyserial, 300 * kKiB},     {names::kScipy, 6 * kMiB},
        {names::kNumpy, 4 * kMiB},          {names::kOpenCV11, 8 * kMiB},
        {names::kCtypesOpenCV, 200 * kKiB}, {names::kOpenCV231, 14 * kMiB},
        {names::kOpenCV242, 16 * kMiB},     {names::kIpp, 20 * kMiB},
        {names::kBionicApi, 3 * kMiB},      {names::kSmCameraDriver, 1400 * kKiB},
        {names::kWatchdog, 5 * kMiB},       {names::kTightVnc, 2 * kMiB},
        {names::kTrellon, 6 * kMiB},
    };
    return sizes;
}

}  // namespace

std::string IncompressibleBytes(std::size_t size, std::uint64_t seed) {
    std::string bytes(size, '\0');
    std::uint64_t state = seed;
    std::size_t at = 0;
    // Writes whole 8-byte words in host byte order; for size 20 two words fill bytes 0 to 15, and
    // the tail step below copies the first 4 bytes of a third word.
    for (; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
        const std::uint64_t word = Next(&state);
        std::memcpy(bytes.data() + at, &word, sizeof word);
    }
    if (at < size) {
        const std::uint64_t word = Next(&state);
        std::memcpy(bytes.data() + at, &word, size - at);
    }
    return bytes;
}

std::size_t FullPaddingSize(const std::string& component) {
    const auto it = FullSizes().find(component);
    return it == FullSizes().end() ? 0 : it->second;
}

std::string ComponentPadding(const std::string& component, double scale) {
    // The negated test also turns negative and NaN scales into no filler, so they never reach the
    // double-to-size_t cast below.
    if (!(scale > 0.0)) {
        return {};
    }
    // The product is truncated: scale 0.5 of 2600 KiB (2662400 bytes) gives 1331200 bytes, and the
    // seed stays the same whatever the scale.
    const auto size =
        static_cast<std::size_t>(static_cast<double>(FullPaddingSize(component)) * scale);
    return IncompressibleBytes(size, HashOf(component));
}

}  // namespace vx::demo
