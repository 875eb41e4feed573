#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>

namespace hl::test {

// The test name of a (case, seed) parameter, for a table of cases played with several seeds: the
// case's `name` with every character that may not stand in a test name made '_', then "_seedN".
struct SeededCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Case, int>>& tested) const {
        std::string name = std::get<0>(tested.param).name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name + "_seed" + std::to_string(std::get<1>(tested.param));
    }
};

}  // namespace hl::test
