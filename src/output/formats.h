#pragma once

// Every output format in one registry: its name, the extension of a file
// holding it, and how it writes each kind of answer it writes. The command
// line, its usage text and completion, the web page and Python all take
// their lists of formats from here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/check_report.h"
#include "output/code_writer.h"
#include "output/table_writer.h"

enum class AnswerKind { code, table, check };

struct OutputFormat {
  std::string_view name;
  std::string_view extension;
  // The writer's own format for each kind of answer it writes; nothing for
  // a kind it does not write.
  std::optional<CodeFormat> code;
  std::optional<TableFormat> table;
  std::optional<CheckFormat> check;
  // Codes over an alphabet, and codes of words of 0 bits (Verilog,
  // SystemVerilog and VHDL have no vectors of 0 bits).
  bool writes_letters = false;
  bool writes_no_bits = true;
  // Words' names as identifiers (C, Verilog, SystemVerilog, VHDL).
  bool names_identifiers = false;

  bool writes(AnswerKind kind) const;
};

// In the order they are offered; text first.
const std::vector<OutputFormat>& output_formats();

// The names of the formats that write a kind of answer, in registry order.
std::vector<std::string_view> format_names(AnswerKind kind);

// The format of that name that writes the kind; nothing for another name.
const OutputFormat* format_named(std::string_view name, AnswerKind kind);

// What a code format writes, by the registry: words of `size` bits, words
// over an alphabet. Every front end asks here before it writes.
bool format_holds_size(CodeFormat format, int32_t size);
bool format_holds_alphabet(CodeFormat format);

// Where the format writes words' names as identifiers: the first name that
// is none, and why ("is a keyword of C, Verilog or VHDL"); nothing where
// every name fits.
struct UnfitName {
  std::string name;
  std::string problem;
};
std::optional<UnfitName> unfit_name(CodeFormat format,
                                    const std::vector<std::string>& names);

// The names of the formats that write codes over an alphabet.
std::vector<std::string_view> alphabet_format_names();
