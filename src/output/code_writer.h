#pragma once

// A code, written for people (text) or for pasting
// into programs and hardware descriptions.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "library/queries/alphabet_codes.h"
#include "library/queries/results.h"

enum class CodeFormat {
  text,
  csv,
  json,
  c,
  verilog,
  systemverilog,
  vhdl,
  fasta
};

// Why `name` cannot name the code in C, Verilog and VHDL (a letter, then
// letters, digits and single underscores, not ending in one, and no
// keyword), as the rest of a sentence that names it ("is a keyword of C,
// Verilog or VHDL"); nothing when it can.
std::optional<std::string> identifier_problem(std::string_view name);

// Writes the code (of bits, or over an alphabet in its symbols); `name`
// names it in C, Verilog, SystemVerilog, VHDL and FASTA. Formats write only
// the codes they hold (format_holds_size and format_holds_alphabet in
// output/formats.h).
void write_code(const FoundCode& code, CodeFormat format,
                const std::string& name, std::ostream& out);

// Each member's name as the formats write it (its own, "spare_N" past the K
// words, "" for none); nothing where no member has one.
std::optional<std::vector<std::string>> member_names(const FoundCode& code);

// How evenly words use the bits: "each bit in 25 words", "each bit in 24 to
// 26 words" (or, with `each`, the letters at each position).
std::string bit_use_text(const BitUse& use, std::string_view each = "each bit");
