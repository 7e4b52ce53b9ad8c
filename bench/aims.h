// A figure of the benchmarks against its aim, for the label of its row:
//
//     state.SetLabel(kemi::bench::AgainstAim(Fixed(ratio, 2) + "x the hello world", "at most 1.2x", ratio <= 1.2));
//     // "1.13x the hello world; aim at most 1.2x: met"
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kemi::bench {

inline std::string AgainstAim(const std::string& figure, const std::string& aim, bool met) {
    return figure + "; aim " + aim + (met ? ": met" : ": NOT MET");
}

// A number with so many digits after the point.
inline std::string Fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The middle of the values (the upper one of an even count).
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace kemi::bench
