#include "output/formats.h"

#include <stdexcept>

bool OutputFormat::writes(AnswerKind kind) const {
  switch (kind) {
    case AnswerKind::code:
      return code.has_value();
    case AnswerKind::table:
      return table.has_value();
    case AnswerKind::check:
      return check.has_value();
  }
  return false;
}

const std::vector<OutputFormat>& output_formats() {
  static const std::vector<OutputFormat> formats = {
      {"text", "txt", CodeFormat::text, TableFormat::text, CheckFormat::text,
       true},
      {"csv", "csv", CodeFormat::csv, TableFormat::csv, std::nullopt, true},
      {"json", "json", CodeFormat::json, TableFormat::json, CheckFormat::json,
       true},
      {"c", "h", CodeFormat::c, std::nullopt, std::nullopt, false, true, true},
      {"verilog", "v", CodeFormat::verilog, std::nullopt, std::nullopt, false,
       false, true},
      {"systemverilog", "sv", CodeFormat::systemverilog, std::nullopt,
       std::nullopt, false, false, true},
      {"vhdl", "vhd", CodeFormat::vhdl, std::nullopt, std::nullopt, false,
       false, true},
      {"fasta", "fasta", CodeFormat::fasta, std::nullopt, std::nullopt, true},
      {"markdown", "md", std::nullopt, TableFormat::markdown, std::nullopt},
  };
  return formats;
}

std::vector<std::string_view> format_names(AnswerKind kind) {
  std::vector<std::string_view> names;
  for (const OutputFormat& format : output_formats()) {
    if (format.writes(kind)) names.push_back(format.name);
  }
  return names;
}

const OutputFormat* format_named(std::string_view name, AnswerKind kind) {
  for (const OutputFormat& format : output_formats()) {
    if (format.name == name && format.writes(kind)) return &format;
  }
  return nullptr;
}

namespace {

const OutputFormat& registered(CodeFormat format) {
  for (const OutputFormat& entry : output_formats()) {
    if (entry.code == format) return entry;
  }
  throw std::logic_error("a code format missing from the registry");
}

}  // namespace

bool format_holds_size(CodeFormat format, int32_t size) {
  return size >= 1 || registered(format).writes_no_bits;
}

bool format_holds_alphabet(CodeFormat format) {
  return registered(format).writes_letters;
}

std::optional<UnfitName> unfit_name(CodeFormat format,
                                    const std::vector<std::string>& names) {
  if (!registered(format).names_identifiers) return std::nullopt;
  for (const std::string& name : names) {
    if (const auto problem = identifier_problem(name)) {
      return UnfitName{name, *problem};
    }
  }
  return std::nullopt;
}

std::vector<std::string_view> alphabet_format_names() {
  std::vector<std::string_view> names;
  for (const OutputFormat& format : output_formats()) {
    if (format.code && format.writes_letters) names.push_back(format.name);
  }
  return names;
}
