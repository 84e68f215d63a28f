#pragma once
// Test-side checks on a harness run; the harness itself stays free of the test framework, since the stage
// benchmark boots the game through it too.
#include <gtest/gtest.h>

#include <string>

#include "harness/ScenarioHarness.h"

namespace scenario {

// Every line logged at warning level or above during the run fails the test.
inline void ExpectNoProblems(const ScenarioHarness& h) {
    for (const std::string& line : h.Problems()) ADD_FAILURE() << "logged: " << line;
}

}  // namespace scenario
