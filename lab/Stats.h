#pragma once
// The few statistics the report shows.

#include <vector>

namespace lab {

struct Interval {
    double low = 0, high = 0;
};

// The 95 % Wilson score interval of `successes` out of `trials` (0..1; 0..1 for no trials).
Interval WilsonInterval(int successes, int trials);

// The q-quantile (0..1) of `values` with linear interpolation between order statistics;
// 0 for no values.
double Quantile(std::vector<double> values, double q);

}  // namespace lab
