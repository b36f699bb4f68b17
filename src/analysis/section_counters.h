#pragma once

#include <cstdint>

/// The report sections' program-wide counters, zero at start-up.
struct SectionCounters {
  std::int16_t fragmentStart;  ///< first position of the longest fragment
  std::int16_t fragmentEnd;    ///< the cut letter that closes the longest fragment
  std::int16_t cysteineCount;  ///< the C letters ahead of the first cut
};
