#pragma once

// A code, written for people (text) or for pasting
// into programs and hardware descriptions.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "library/results.h"

enum class CodeFormat { text, csv, json, c, verilog, vhdl };

// Why `name` cannot name the code in C, Verilog and VHDL (a letter, then
// letters, digits and single underscores, not ending in one, and no
// keyword), as the rest of a sentence that names it ("is a keyword...");
// nothing when it can.
std::optional<std::string> identifier_problem(std::string_view name);

// Writes the code; `name` names it in C, Verilog and VHDL. Verilog and VHDL
// need a size of 1 or more (the caller checks).
void write_code(const FoundCode& code, CodeFormat format,
                const std::string& name, std::ostream& out);
