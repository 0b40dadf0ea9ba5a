#pragma once

// Steiner systems S(t,k,v): sets of k of v points (blocks) such that every
// t points lie in exactly one block. Their blocks, as words of v bits with
// k ones, are constant-weight codes of distance 2(k - t + 1) that meet
// Johnson's bound: no code of that length, weight and distance is larger.

#include <cstdint>
#include <optional>
#include <vector>

// Point i of a block is bit i of its mask; v <= 31.
using Blocks = std::vector<uint32_t>;

// A Steiner system S(t,k,v), the same one every call: the 4-sets of GF(2)^m
// adding up to zero for S(3,4,2^m), the doubled system on v / 2 points for
// other S(3,4,v) with v divisible by 4, otherwise a search for blocks closed
// under the rotation of the points (cyclic) and, where there is none, for
// any blocks among at most a few thousand sets. Nothing where the search
// finds none within its budget (or none exists).
std::optional<Blocks> steiner_system(int32_t t, int32_t k, int32_t v);
