// Finds the few elements of a long column that matter, in order. A play makes tens of thousands
// of drops and nearly all of them lie far below the field, so the column is passed over in runs
// of 64 with one test and no branch, which the compiler turns into vector instructions; only a
// run that holds a match is looked at one element at a time.
#pragma once

#include <algorithm>
#include <cstddef>

namespace forms {

// Calls `visit(i)` for every i in [begin, end) where `matches(i)` holds, in increasing order.
// `matches` must be free of branches and side effects (combine comparisons with `&`, not `&&`).
template <typename Matches, typename Visit>
void forEachMatch(std::size_t begin, std::size_t end, Matches&& matches, Visit&& visit) {
    constexpr std::size_t kRun = 64;
    for (std::size_t start = begin; start < end; start += kRun) {
        const std::size_t stop = std::min(end, start + kRun);
        int found = 0;
        for (std::size_t i = start; i < stop; ++i) {
            found += int{matches(i)};
        }
        for (std::size_t i = start; found > 0 && i < stop; ++i) {
            if (matches(i)) {
                visit(i);
            }
        }
    }
}

}  // namespace forms
