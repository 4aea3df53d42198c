#pragma once
// Filler that gives the demo's installers and archives the sizes of the real
// ones, so that downloads take long enough to show progress: pseudo-random
// bytes that no compression shrinks, the same for the same seed on every run.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::demo {

// size pseudo-random bytes drawn from seed.
std::string IncompressibleBytes(std::size_t size, std::uint64_t seed);

// The filler size of a component's server file at full scale; 0 for names
// without one.
std::size_t FullPaddingSize(const std::string& component);

// The filler of a component's server file at a scale (1.0: the realistic
// size, 0: none); its bytes depend only on the component and the size.
std::string ComponentPadding(const std::string& component, double scale);

}  // namespace vx::demo
