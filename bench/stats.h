// The two figures every benchmark table shows of its samples: the least and
// the median. Both need at least one sample.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchstats {

inline double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

inline double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace benchstats
