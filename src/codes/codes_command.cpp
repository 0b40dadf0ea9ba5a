#include "codes_command.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "code_check.h"
#include "command_line.h"
#include "fast_sweep.h"
#include "known_codes.h"
#include "progress_line.h"
#include "search.h"

#ifndef HAMMING_VERSION
#define HAMMING_VERSION "unknown"
#endif

namespace {

constexpr std::string_view program = "hamming-codes";
// Distances past the size all give the same table column; this keeps a
// mistyped range from asking for billions of rows.
constexpr int64_t widest_distance_range = 100;

constexpr std::string_view usage_text =
    R"(Usage:
  hamming-codes SIZE DISTANCE [--seed S]
  hamming-codes --table SIZES DISTANCES [--format text|csv|markdown]
  hamming-codes --check FILE [--size N] [--distance D] [--format text|json]
  hamming-codes -h | --help | --version

Grows a code from every codeword of SIZE bits taken as a seed, by one greedy
pass in ascending order keeping codewords at DISTANCE or more from every member
so far, and prints the largest code found: its size, the smallest seed reaching
it, every member in binary and decimal, and its actual minimum distance.
Beside it stands the best known size of any code of that length and distance,
A(n,d), from the literature; "optimal" when the greedy code reaches it.

  --seed S        print the code grown from seed S instead
  --table         print max members / smallest seed for every pair of
                  SIZES and DISTANCES, each a number or a range such as 3-16;
                  a * marks a count that reaches the best known size
  --check FILE    check a list of codewords (- for standard input): one per
                  line, as 0s and 1s or as numbers; blank lines and # comments
                  are skipped. Prints the minimum distance and a closest
                  pair, the errors detected and corrected, duplicates, the
                  distance and weight distributions, and whether it is linear
  --size N        bits per numeric word for --check, 1 to 64 (default: the
                  fewest that hold the largest)
  --distance D    with --check: the distance the list must keep; the pairs
                  too close are listed and the exit status is 1
  --format F      text (the default); for tables also csv or markdown, for
                  --check also json
  -h, --help      show this help
  --version       show the version

SIZE is 0 to 16; DISTANCE is any whole number (a range at most 100 wide).
Numbers are decimal, 0x hexadecimal or 0b binary, with an optional sign; a
leading 0 is decimal. An option's value may follow it or join it with '='
(--seed=3); -- ends the options.

Environment:
  HAMMING_ISA       force a vector path: baseline, avx2 or avx512 (default:
                    the fastest this CPU runs; the answers are the same)
  HAMMING_THREADS   number of worker threads (default: every core this
                    process may use)

Exit status: 0 on success; 1 when the search or the output failed, a file
could not be read, or a checked list does not keep --distance; 2 for a bad
command line or setting, or a line of a checked list that is not a word.
)";

const std::vector<OptionSpec> option_specs = {
    {"--help", false}, {"--version", false}, {"--table", false},
    {"--seed", true},  {"--format", true},   {"--check", true},
    {"--size", true},  {"--distance", true},
};

enum class Format { text, csv, markdown, json };

// A file that cannot be read: a failure, not a usage error.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Request {
  bool help = false;
  bool version = false;
  bool table = false;
  std::optional<std::string> check;  // the file to check
  std::optional<int32_t> seed;
  std::optional<int32_t> word_size;
  std::optional<int32_t> required_distance;
  std::optional<Format> format;
  std::vector<std::string> operands;
};

// A size or distance operand; a range where a number belongs probably
// meant a table.
int32_t operand_number(std::string_view text, std::string_view what) {
  try {
    return whole_number(text, what);
  } catch (const UsageError& e) {
    if (!is_range(text)) throw;
    throw UsageError(std::string(e.what()) + " (a range needs --table)");
  }
}

void check_size(int64_t size, const CommandSetup& setup) {
  if (size < 0 || size > setup.largest_size) {
    throw UsageError("size must be 0 to " + std::to_string(setup.largest_size) +
                     ": " + std::to_string(size));
  }
}

// The formats each kind of answer comes in, the default first.
Format format_or_fail(std::string_view name, bool table, bool check) {
  const std::vector<std::pair<std::string_view, Format>> formats =
      table
          ? std::vector<std::pair<std::string_view, Format>>{{"text",
                                                              Format::text},
                                                             {"csv",
                                                              Format::csv},
                                                             {"markdown",
                                                              Format::markdown}}
      : check ? std::vector<std::pair<std::string_view, Format>>{{"text",
                                                                  Format::text},
                                                                 {"json",
                                                                  Format::json}}
              : std::vector<std::pair<std::string_view, Format>>{};
  std::string names;
  for (const auto& [known, format] : formats) {
    if (name == known) return format;
    names += (names.empty() ? "" : ", ") + std::string(known);
  }
  if (formats.empty()) {
    throw UsageError("--format goes with --table or --check");
  }
  throw UsageError("unknown format: '" + std::string(name) + "' (" + names +
                   ")");
}

// Options that only go with one kind of request.
void check_belongs(const ParsedArgs& parsed, std::string_view option,
                   bool allowed, std::string_view with) {
  if (parsed.has(option) && !allowed) {
    throw UsageError(std::string(option) + " goes with " + std::string(with));
  }
}

Request parse_request(const std::vector<std::string>& args) {
  const ParsedArgs parsed = parse_args(args, option_specs);
  Request request;
  request.help = parsed.has("--help");
  request.version = parsed.has("--version");
  request.table = parsed.has("--table");
  request.check = parsed.value("--check");
  request.operands = parsed.operands;
  if (request.help || request.version) return request;
  if (request.table && request.check) {
    throw UsageError("--table and --check do not go together");
  }
  check_belongs(parsed, "--seed", !request.table && !request.check,
                "a single code (not --table or --check)");
  check_belongs(parsed, "--size", request.check.has_value(), "--check");
  check_belongs(parsed, "--distance", request.check.has_value(), "--check");
  if (const auto seed = parsed.value("--seed")) {
    request.seed = whole_number(*seed, "seed");
  }
  if (const auto size = parsed.value("--size")) {
    request.word_size = whole_number(*size, "size");
    if (*request.word_size < 1 || *request.word_size > most_word_bits) {
      throw UsageError("--size must be 1 to 64: " + *size);
    }
  }
  if (const auto distance = parsed.value("--distance")) {
    request.required_distance = whole_number(*distance, "distance");
  }
  if (const auto format = parsed.value("--format")) {
    request.format =
        format_or_fail(*format, request.table, request.check.has_value());
  }
  const std::size_t operands_wanted = request.check ? 0 : 2;
  if (request.operands.size() > operands_wanted) {
    throw UsageError("unexpected argument: '" +
                     request.operands[operands_wanted] + "'");
  }
  if (request.operands.size() < operands_wanted) {
    throw UsageError(request.table
                         ? "--table needs SIZES and DISTANCES (see --help)"
                         : "expected SIZE and DISTANCE (see --help)");
  }
  return request;
}

std::string members_text(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " member" : " members");
}

// "A(8,3) = 20", or "5421 <= A(20,3) <= 6552" where only bounds are known;
// ", optimal" when `members` reaches the largest possible.
std::string best_known_text(const KnownSize& known, const SearchParams& params,
                            int64_t members) {
  const std::string a = "A(" + std::to_string(params.size) + "," +
                        std::to_string(params.distance) + ")";
  std::string text = known.lower == known.upper
                         ? a + " = " + std::to_string(known.upper)
                         : std::to_string(known.lower) + " <= " + a +
                               " <= " + std::to_string(known.upper);
  if (members >= known.upper) text += ", optimal";
  return text;
}

// Smallest distance between two members: the first radius at which some
// member finds another one, trying error patterns by weight.
std::optional<int32_t> minimum_distance(const std::vector<int32_t>& members,
                                        int32_t size) {
  if (members.size() < 2) return std::nullopt;
  std::vector<bool> is_member(std::size_t{1} << size);
  for (int32_t m : members) is_member[static_cast<std::size_t>(m)] = true;
  std::vector<std::vector<int32_t>> patterns_by_weight(
      static_cast<std::size_t>(size) + 1);
  for (int32_t e = 1; e < (int32_t{1} << size); ++e) {
    patterns_by_weight[static_cast<std::size_t>(
                           std::popcount(static_cast<uint32_t>(e)))]
        .push_back(e);
  }
  for (int32_t weight = 1; weight <= size; ++weight) {
    for (int32_t m : members) {
      for (int32_t e : patterns_by_weight[static_cast<std::size_t>(weight)]) {
        if (is_member[static_cast<std::size_t>(m ^ e)]) return weight;
      }
    }
  }
  return std::nullopt;  // unreachable: two distinct members differ somewhere
}

void print_code(const SearchParams& params, std::optional<int32_t> seed,
                const CommandSetup& setup, std::ostream& out) {
  const auto [size, distance] = params;
  const Engine& engine = setup.engine;
  check_size(size, setup);
  int32_t chosen = 0;
  if (seed) {
    if (*seed < 0 || *seed >= space_size(params)) {
      throw UsageError("seed must be a codeword of the space, 0 to " +
                       std::to_string(space_size(params) - 1) + ": " +
                       std::to_string(*seed));
    }
    chosen = *seed;
  } else {
    chosen = sweep_all_seeds(params, engine).best.seed;
  }
  const std::vector<int32_t> members = members_from(params, chosen, engine);
  out << "codeword size " << size << ", minimum distance " << distance << '\n';
  if (seed) {
    out << "code grown from seed " << chosen << ": "
        << members_text(members.size()) << '\n';
  } else {
    out << "largest code: " << members_text(members.size())
        << ", first reached from seed " << chosen << '\n';
    if (const auto known = KnownCodes::built_in().size_of(size, distance)) {
      out << "best known code: "
          << best_known_text(*known, params,
                             static_cast<int64_t>(members.size()))
          << '\n';
    }
  }
  for (int32_t m : members) {
    out << binary_text(static_cast<uint64_t>(m), size) << ' ' << m << '\n';
  }
  const std::optional<int32_t> actual = minimum_distance(members, size);
  out << "actual minimum distance: ";
  if (actual) {
    out << *actual << '\n';
  } else {
    out << "none (a single member)\n";
  }
}

struct TableCell {
  int32_t size;
  int32_t distance;
  BestCode best;
  std::optional<KnownSize> known;
};

constexpr std::string_view optimal_mark = "*";
constexpr std::string_view optimal_legend =
    "* reaches the best known size of any code, A(n,d): optimal";

bool is_optimal(const TableCell& cell) {
  return cell.known && cell.best.member_count >= cell.known->upper;
}

std::string cell_text(const TableCell& cell) {
  return std::to_string(cell.best.member_count) + " / " +
         std::to_string(cell.best.seed) +
         std::string(is_optimal(cell) ? optimal_mark : "");
}

void write_csv(const std::vector<TableCell>& cells, std::ostream& out) {
  out << "size,distance,max_member_size,min_codeword,best_known_lower,"
         "best_known_upper\n";
  for (const TableCell& c : cells) {
    out << c.size << ',' << c.distance << ',' << c.best.member_count << ','
        << c.best.seed << ',';
    if (c.known) out << c.known->lower << ',' << c.known->upper;
    if (!c.known) out << ',';
    out << '\n';
  }
}

// One row per size, one column per distance; text pads the columns,
// markdown adds the pipes and the rule under the header.
void write_grid(const std::vector<TableCell>& cells, Range distances,
                Format format, std::ostream& out) {
  const std::size_t columns =
      static_cast<std::size_t>(distances.last - distances.first) + 1;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header{format == Format::markdown ? "Size" : "size"};
  for (int64_t d = distances.first; d <= distances.last; ++d) {
    header.push_back(format == Format::markdown
                         ? "Distance " + std::to_string(d)
                         : "d=" + std::to_string(d));
  }
  rows.push_back(header);
  for (std::size_t i = 0; i < cells.size(); i += columns) {
    std::vector<std::string> row{std::to_string(cells[i].size)};
    for (std::size_t j = 0; j < columns; ++j) {
      row.push_back(cell_text(cells[i + j]));
    }
    rows.push_back(row);
  }
  std::vector<std::size_t> width(columns + 1, 0);
  for (const auto& row : rows) {
    for (std::size_t j = 0; j < row.size(); ++j) {
      width[j] = std::max(width[j], row[j].size());
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (std::size_t j = 0; j < rows[r].size(); ++j) {
      const std::string& text = rows[r][j];
      if (format == Format::markdown) {
        line += "| " + text + " ";
      } else {
        if (j > 0) line += "  ";
        line += std::string(width[j] - text.size(), ' ') + text;
      }
    }
    out << line << (format == Format::markdown ? "|\n" : "\n");
    if (r == 0 && format == Format::markdown) {
      for (std::size_t j = 0; j < rows[r].size(); ++j) out << "|---";
      out << "|\n";
    }
  }
}

void print_table(const std::string& size_text, const std::string& distance_text,
                 Format format, const CommandSetup& setup, std::ostream& out) {
  const Range sizes = number_range(size_text, "size");
  check_size(sizes.first, setup);
  check_size(sizes.last, setup);
  const Range distances = number_range(distance_text, "distance");
  if (distances.last - distances.first >= widest_distance_range) {
    throw UsageError("distance range wider than 100 values: '" + distance_text +
                     "'");
  }
  // Ranges are 64-bit: a range ending at the 32-bit limit must not wrap.
  const int64_t total =
      (sizes.last - sizes.first + 1) * (distances.last - distances.first + 1);
  std::vector<TableCell> cells;
  const KnownCodes known = KnownCodes::built_in();
  ProgressLine progress(setup.terminal, setup.progress_columns);
  for (int64_t size = sizes.first; size <= sizes.last; ++size) {
    for (int64_t distance = distances.first; distance <= distances.last;
         ++distance) {
      progress.show("size " + std::to_string(size) + ", distance " +
                    std::to_string(distance) + " (" +
                    std::to_string(cells.size() + 1) + " of " +
                    std::to_string(total) + ")");
      const SearchParams params{static_cast<int32_t>(size),
                                static_cast<int32_t>(distance)};
      cells.push_back({params.size, params.distance,
                       sweep_all_seeds(params, setup.engine).best,
                       known.size_of(params.size, params.distance)});
    }
  }
  if (format == Format::csv) {
    write_csv(cells, out);
  } else {
    write_grid(cells, distances, format, out);
    out << (format == Format::markdown ? "\n" : "") << optimal_legend << '\n';
  }
}

// Checks the word list in `file` ("-": standard input); 1 when it does not
// keep the required distance.
int print_check(const Request& request, const CommandSetup& setup,
                std::ostream& out) {
  const std::string& file = *request.check;
  std::ifstream opened;
  std::istream* in = setup.standard_input;
  if (file != "-") {
    opened.open(file);
    if (!opened) {
      throw FileError("cannot open " + file + ": " + std::strerror(errno));
    }
    in = &opened;
  }
  const WordList list = read_word_list(
      *in, file == "-" ? "standard input" : file, request.word_size);
  const CodeCheck check =
      check_code(list, request.required_distance, setup.engine);
  if (request.format == Format::json) {
    write_check_json(check, KnownCodes::built_in(), out);
  } else {
    write_check_text(check, KnownCodes::built_in(), out);
  }
  return keeps_required_distance(check) ? 0 : 1;
}

}  // namespace

int run_codes_command(const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err, const CommandSetup& setup) {
  // Everything goes to a buffer first, so a bad command line leaves
  // standard output empty.
  std::ostringstream text;
  int status = 0;
  try {
    const Request request = parse_request(args);
    if (request.help) {
      text << usage_text;
    } else if (request.version) {
      text << program << ' ' << HAMMING_VERSION << '\n';
    } else if (request.table) {
      print_table(request.operands[0], request.operands[1],
                  request.format.value_or(Format::text), setup, text);
    } else if (request.check) {
      status = print_check(request, setup, text);
    } else {
      const SearchParams params{
          operand_number(request.operands[0], "size"),
          operand_number(request.operands[1], "distance")};
      print_code(params, request.seed, setup, text);
    }
  } catch (const UsageError& e) {
    err << program << ": " << e.what() << std::endl;
    return 2;
  } catch (const WordListError& e) {
    err << program << ": " << e.what() << std::endl;
    return 2;
  } catch (const FileError& e) {
    err << program << ": " << e.what() << std::endl;
    return 1;
  } catch (const std::bad_alloc&) {
    err << program << ": not enough memory" << std::endl;
    return 1;
  }
  out << text.str() << std::flush;
  if (!out) {
    err << program << ": write error: " << std::strerror(errno) << std::endl;
    return 1;
  }
  return status;
}
