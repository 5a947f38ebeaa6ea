// Checks that every element and timer of a scene still holds the values of its design.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "forms/scene.h"

namespace rules_test {

// Rows of the design and of the scene run in parallel, so one index finds both sides. EXPECT
// checks let a single call report each difference under its element's name. Call it before
// anything in the scene has moved or been written.
inline void expectAsDesigned(const forms::Scene& scene) {
    const auto elements = scene.design().elements;
    for (std::size_t row = 0; row < elements.size(); ++row) {
        const forms::ElementDesign& design = elements[row];
        SCOPED_TRACE(design.name);
        if (design.kind == forms::Kind::Timer) {
            // The row is narrowed to eight bits, which holds for designs of up to 256 rows.
            const forms::Timer& timer = scene[forms::TimerId{static_cast<std::uint8_t>(row)}];
            EXPECT_EQ(timer.interval(), design.interval);
            EXPECT_EQ(timer.enabled(), design.enabled);
            continue;
        }
        const forms::Element& element = scene.element(row);
        EXPECT_EQ(element.left(), design.left);
        EXPECT_EQ(element.top(), design.top);
        EXPECT_EQ(element.width(), design.width);
        EXPECT_EQ(element.height(), design.height);
        EXPECT_EQ(element.visible(), design.visible);
        EXPECT_EQ(element.caption(), design.caption);
    }
}

}  // namespace rules_test
