#pragma once

// A code found by hamming-codes, written for people (text) or for pasting
// into programs and hardware descriptions.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "known_codes.h"
#include "search.h"

enum class CodeFormat { text, csv, json, c, verilog, vhdl };

// How the code was chosen, for its heading.
enum class CodeOrigin { largest, chosen_seed, words };

struct FoundCode {
  SearchParams params;
  CodeOrigin origin;
  std::optional<int32_t> seed;   // none: the start words grown alone
  int32_t code_size;             // members of the whole code grown
  std::vector<int32_t> members;  // those shown, ascending
  std::optional<int32_t> words_asked = std::nullopt;  // --words K
  // A(n,d), for an unconstrained code.
  std::optional<KnownSize> known = std::nullopt;
  // For --words: the shortest length known to hold K words at the distance.
  std::optional<int32_t> shortest_known_length = std::nullopt;
};

// The smallest distance between two members; nothing below two members.
std::optional<int32_t> actual_minimum_distance(
    const std::vector<int32_t>& members, int32_t size);

// Why `name` cannot name the code in C, Verilog and VHDL (a letter, then
// letters, digits and single underscores, not ending in one, and no
// keyword); nothing when it can.
std::optional<std::string> identifier_problem(std::string_view name);

// Writes the code; `name` names it in C, Verilog and VHDL. Verilog and VHDL
// need a size of 1 or more (the caller checks).
void write_code(const FoundCode& code, CodeFormat format,
                const std::string& name, std::ostream& out);
