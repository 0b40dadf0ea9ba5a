#pragma once

// Constant-weight codes built by known recipes: Steiner systems (triple and
// quadruple systems, and the designs of pairs by 4- and 5-sets), carried to
// other lengths and weights by shortening, deriving, complementing and
// lengthening; and the Graham-Sloane codes, words whose positions add up to
// one value. Where the greedy pass falls far short, these reach the best
// sizes known.

#include <cstdint>
#include <vector>

#include "library/constructions/constructions.h"

// The codes of `size` bits (at most 24) whose words all have `weight`
// ones, keeping `distance` or more, largest first; each has been checked.
std::vector<BuiltCode> weight_codes_for(int32_t size, int32_t distance,
                                        int32_t weight);
