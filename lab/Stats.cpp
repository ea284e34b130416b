/*
 * Computes the win-rate interval and the time quantiles that the report's summary shows.
 */
#include "lab/Stats.h"

#include <algorithm>
#include <cmath>

namespace lab {

Interval WilsonInterval(int successes, int trials) {
    if (trials <= 0)
        return {0, 1};
    constexpr double z = 1.959963984540054;
    const double n = trials;
    // Eight of ten gives about 0.490 to 0.943, not centred on 0.8: the interval leans towards one
    // half.
    const double p = successes / n;
    const double centre = p + z * z / (2 * n);
    const double margin = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    const double scale = 1 + z * z / n;
    return {std::max(0.0, (centre - margin) / scale), std::min(1.0, (centre + margin) / scale)};
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // A fractional position in the sorted values: for 10, 20, 30, 40 and q 0.25 it is 0.75, giving
    // 17.5.
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

}  // namespace lab
