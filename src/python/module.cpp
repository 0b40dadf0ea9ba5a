// hamming_codes, the Python module: the library's queries with Python
// arguments and Python results. It converts and nothing more
// (conversions.h): every rule and every answer is the library's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "library/known_codes.h"
#include "library/queries.h"
#include "library/rules.h"
#include "library/version.h"
#include "output/formats.h"
#include "python/alphabets.h"
#include "python/conversions.h"

PYBIND11_MODULE(hamming_codes, m) {
  m.doc() =
      "Binary codes by minimum Hamming distance: the greedy codes grown from "
      "every seed, K words at a distance, tables, and the check of a word "
      "list, on the same fast exact engine as the hamming-codes command.\n\n"
      "Every search takes isa= ('baseline', 'avx2' or 'avx512') and threads= "
      "(1 to 1024), as the HAMMING_ISA and HAMMING_THREADS settings of the "
      "command; by default the fastest path on every usable core. Searches "
      "release the GIL, and Ctrl-C stops one at once (KeyboardInterrupt). "
      "Bad arguments raise ValueError naming the argument and the rule it "
      "breaks; "
      "short memory raises MemoryError.";
  m.attr("__version__") = std::string(hamming_version);

  py::register_exception_translator(translate_errors);
  add_alphabet_functions(m);

  py::class_<Code>(m, "Code",
                   "A code: its members and how they were chosen. Made by "
                   "best_code() and words().")
      .def_property_readonly(
          "members", [](const Code& c) { return c.found.members; },
          "The members, ascending (list of int).")
      .def_property_readonly(
          "seed", [](const Code& c) { return c.found.seed; },
          "The seed the code was grown from; None when no seed fits and the "
          "code is the start words grown alone.")
      .def_property_readonly(
          "size", [](const Code& c) { return c.found.params.size; },
          "The codeword size in bits.")
      .def_property_readonly(
          "distance", [](const Code& c) { return c.found.params.distance; },
          "The minimum distance asked for.")
      .def_property_readonly(
          "actual_min_distance",
          [](const Code& c) { return c.found.actual_min_distance; },
          "The smallest distance between two members; None below two.")
      .def_property_readonly(
          "code_size", [](const Code& c) { return c.found.code_size; },
          "The member count of the whole code grown (words() shows K of "
          "them).")
      .def_property_readonly(
          "best_known",
          [](const Code& c) { return known_or_none(c.found.known); },
          "The best known size of any code of this length and distance, "
          "A(n,d), as (lower, upper); for words of one weight and no other "
          "limit A(n,d,w); None for other limited spaces. Where this code "
          "is larger than the table's lower value, lower is its size "
          "(best_known_from_code says so).")
      .def_property_readonly(
          "best_known_from_code",
          [](const Code& c) {
            return c.found.known && c.found.known->lower_from_code;
          },
          "Whether best_known's lower value is this code's size, larger "
          "than the published one.")
      .def_property_readonly(
          "method",
          [](const Code& c) -> py::object {
            if (!c.found.built_by) return py::none();
            return py::str(std::string(method_name(c.found.built_by->method)));
          },
          "With best=True: 'greedy', 'construction' or 'local search'; "
          "None otherwise.")
      .def_property_readonly(
          "built_by",
          [](const Code& c) -> py::object {
            if (!c.found.built_by) return py::none();
            return py::str(c.found.built_by->description);
          },
          "With best=True: how the code was built, in words; None "
          "otherwise.")
      .def_property_readonly(
          "one_bit_fewer",
          [](const Code& c) { return known_or_none(c.found.one_bit_fewer); },
          "For words(best=True): A(n-1, d) as (lower, upper) where it is "
          "below K, proving n bits the fewest; None otherwise.")
      .def_property_readonly(
          "bit_use",
          [](const Code& c) -> py::object {
            if (!c.found.bit_use) return py::none();
            return py::make_tuple(c.found.bit_use->fewest,
                                  c.found.bit_use->most);
          },
          "For words(balanced=True): how many words use the least and the "
          "most used bit, as (fewest, most); None otherwise.")
      .def("__repr__", &Code::repr)
      .def("__len__", [](const Code& c) { return c.found.members.size(); })
      .def(
          "write",
          [](const Code& c, const std::string& format,
             const std::string& name) {
            return written_code(c.found, format, name);
          },
          py::arg("format") = "text", py::arg("name") = "code",
          R"(The code as hamming-codes --format FORMAT --name NAME writes
it: text, csv, json, c, verilog, systemverilog or vhdl (formats()['code']).
Returns a str.)");

  m.def(
      "best_code",
      [](int64_t size, int64_t distance,
         const std::optional<py::iterable>& exclude,
         std::optional<int32_t> weight,
         const std::optional<py::iterable>& include,
         std::optional<int32_t> seed, const std::optional<std::string>& method,
         double effort, int64_t search_seed,
         const std::optional<std::string>& isa,
         const std::optional<int64_t>& threads) {
        const Engine engine = engine_of(isa, threads);
        const SearchSpace space =
            space_of(size, distance, limits_of(exclude, weight, include));
        if (seed) space.check_seed(*seed);
        // The best code unless a seed's own greedy code is asked.
        const std::string how_built = method.value_or(seed ? "greedy" : "best");
        if (how_built != "best" && how_built != "greedy") {
          throw QueryError("method must be one of best, greedy: '" + how_built +
                           "'");
        }
        const auto how = effort_of(how_built == "best", effort, search_seed);
        return Code{without_gil([&](const QueryProgress& progress) {
          return find_code({space, seed, how}, engine, progress);
        })};
      },
      py::arg("size"), py::arg("distance"), py::kw_only(),
      py::arg("exclude") = py::none(), py::arg("weight") = py::none(),
      py::arg("include") = py::none(), py::arg("seed") = py::none(),
      py::arg("method") = py::none(), py::arg("effort") = BestEffort{}.seconds,
      py::arg("search_seed") = BestEffort{}.seed, py::arg("isa") = py::none(),
      py::arg("threads") = py::none(),
      R"(The largest code of SIZE-bit words at DISTANCE the tool can build:
from the greedy code, the known constructions (moved into a limited space
by XOR with one word) and a local search of `effort` seconds (counted in
steps: the same effort and search_seed give the same code on every
machine; 0 skips it); the Code's method and built_by say how.

method='greedy': the largest greedy code, from the smallest seed that
reaches it. Every word of the space is taken as a seed; the code grown from
it is the start words, the seed, then one ascending pass adding each word at
DISTANCE or more from every member so far. seed=S: the code grown from seed
S (greedy unless method='best' is asked, which grows from no seed).

exclude: words never in a code (iterable of int, or a range).
weight: only words with exactly this many ones.
include: start words, in order: every code begins with them.
Returns a Code.)");

  m.def(
      "words",
      [](int32_t k, int64_t distance,
         const std::optional<py::iterable>& exclude,
         std::optional<int32_t> weight,
         const std::optional<py::iterable>& include, bool best, double effort,
         int64_t search_seed, bool balanced, const std::optional<int64_t>& size,
         const std::optional<std::string>& isa,
         const std::optional<int64_t>& threads) {
        const Engine engine = engine_of(isa, threads);
        WordsQuery query{k,
                         distance_of(distance),
                         limits_of(exclude, weight, include),
                         largest_search_size,
                         0,
                         effort_of(best, effort, search_seed),
                         balanced};
        if (size) {
          check_size(*size);
          query.smallest_size = query.largest_size =
              static_cast<int32_t>(*size);
        }
        return Code{without_gil([&](const QueryProgress& progress) {
          return find_words(query, engine, progress);
        })};
      },
      py::arg("k"), py::arg("distance"), py::kw_only(),
      py::arg("exclude") = py::none(), py::arg("weight") = py::none(),
      py::arg("include") = py::none(), py::arg("best") = false,
      py::arg("effort") = BestEffort{}.seconds,
      py::arg("search_seed") = BestEffort{}.seed, py::arg("balanced") = false,
      py::arg("size") = py::none(), py::arg("isa") = py::none(),
      py::arg("threads") = py::none(),
      R"(K words at DISTANCE in the fewest bits this search finds: the
smallest size at which some seed's code has K members, K of them from the
smallest such seed (the start words first). Limits and best=True as for
best_code(); with best=True, one_bit_fewer proves the size the fewest.
size= asks for that size alone. balanced=True (with weight=) chooses the K
words among all the code's members so that every bit is used about equally
often; bit_use says how evenly.
Returns a Code; raises ValueError when no size up to 24 holds K words.)");

  m.def(
      "table",
      [](const py::object& sizes, const py::object& distances,
         const std::optional<py::iterable>& exclude,
         std::optional<int32_t> weight,
         const std::optional<py::iterable>& include, bool best, double effort,
         int64_t search_seed, const std::optional<std::string>& isa,
         const std::optional<int64_t>& threads) {
        const Engine engine = engine_of(isa, threads);
        const auto how = effort_of(best, effort, search_seed);
        const std::vector<int64_t> size_list =
            values_of(sizes, "sizes", largest_search_size + 1,
                      [](int64_t size) { check_size(size); });
        const std::vector<int64_t> distance_list =
            values_of(distances, "distances", table_distances,
                      [](int64_t distance) { distance_of(distance); });
        const SpaceLimits limits = limits_of(exclude, weight, include);
        py::list records;
        for (int64_t size : size_list) {
          for (int64_t distance : distance_list) {
            const auto s = static_cast<int32_t>(size);
            const int32_t d = distance_of(distance);
            const CodeTable table = without_gil([&](const QueryProgress&
                                                        progress) {
              return find_table({s, s, d, d, limits, how}, engine, progress);
            });
            const TableCell& cell = table.cells.front();
            py::dict record;
            record["size"] = cell.size;
            record["distance"] = cell.distance;
            record["max_member_size"] =
                cell.best ? py::object(py::int_(cell.best->member_count))
                          : py::none();
            record["min_codeword"] =
                cell.best ? int_or_none(cell.best->seed) : py::none();
            record["best_known_lower"] = int_or_none(
                cell.known ? std::optional(cell.known->lower) : std::nullopt);
            record["best_known_upper"] = int_or_none(
                cell.known ? std::optional(cell.known->upper) : std::nullopt);
            record["best_known_lower_from_code"] =
                cell.known && cell.known->lower_from_code;
            record["optimal"] = cell.optimal();
            if (how) {
              record["method"] = cell.method ? py::object(py::str(std::string(
                                                   method_name(*cell.method))))
                                             : py::none();
            }
            records.append(record);
          }
        }
        return records;
      },
      py::arg("sizes"), py::arg("distances"), py::kw_only(),
      py::arg("exclude") = py::none(), py::arg("weight") = py::none(),
      py::arg("include") = py::none(), py::arg("best") = false,
      py::arg("effort") = BestEffort{}.seconds,
      py::arg("search_seed") = BestEffort{}.seed, py::arg("isa") = py::none(),
      py::arg("threads") = py::none(),
      R"(The largest member count and smallest seed for every size and
distance given (each an int or an iterable of ints, such as range(3, 17)).
Returns a list of dicts, one per cell, with the keys size, distance,
max_member_size, min_codeword, best_known_lower, best_known_upper,
best_known_lower_from_code (the lower value is the cell's own code, larger
than the published one) and optimal; pandas.DataFrame(...) takes it as it is. max_member_size and
min_codeword are None where the start words do not fit, min_codeword also
where no seed fits. best=True as for best_code() (effort per cell): each
record then has a method key as well, and min_codeword is None where the
count was not reached by the greedy code.)");

  m.def(
      "seed_counts",
      [](int64_t size, int64_t distance,
         const std::optional<py::iterable>& exclude,
         std::optional<int32_t> weight,
         const std::optional<py::iterable>& include,
         const std::optional<std::string>& isa,
         const std::optional<int64_t>& threads) {
        const Engine engine = engine_of(isa, threads);
        const SearchSpace space =
            space_of(size, distance, limits_of(exclude, weight, include));
        auto counts = std::make_unique<std::vector<int32_t>>(
            without_gil([&](const QueryProgress& progress) {
              return find_seed_counts(space, engine, progress);
            }).counts);
        // The array reads the engine's own counts, which the capsule frees
        // with it; counts are never negative, so int32 reads as uint32.
        auto* data = reinterpret_cast<uint32_t*>(counts->data());
        const auto length = static_cast<py::ssize_t>(counts->size());
        const py::capsule owner(counts.release(), [](void* held) {
          delete static_cast<std::vector<int32_t>*>(held);
        });
        return py::array_t<uint32_t>({length}, {sizeof(uint32_t)}, data, owner);
      },
      py::arg("size"), py::arg("distance"), py::kw_only(),
      py::arg("exclude") = py::none(), py::arg("weight") = py::none(),
      py::arg("include") = py::none(), py::arg("isa") = py::none(),
      py::arg("threads") = py::none(),
      R"(The member count of the code grown from every seed: a NumPy uint32
array of length 2**size, indexed by seed (0 for a word that is no seed).
Limits as for best_code().)");

  m.def(
      "check",
      [](const py::iterable& words, std::optional<int32_t> size,
         std::optional<int32_t> distance,
         const std::optional<std::string>& read,
         const std::optional<std::string>& isa,
         const std::optional<int64_t>& threads) {
        const Engine engine = engine_of(isa, threads);
        const WordReading reading =
            read ? reading_named(*read) : WordReading::by_look;
        if (size) check_word_size(*size);
        const WordList list = word_list_of(words, size, reading);
        const CodeCheck check = without_gil([&](const QueryProgress& watch) {
          return check_code(list, distance, engine, watch({0, 0}));
        });
        return check_record(check);
      },
      py::arg("words"), py::kw_only(), py::arg("size") = py::none(),
      py::arg("distance") = py::none(), py::arg("read") = py::none(),
      py::arg("isa") = py::none(), py::arg("threads") = py::none(),
      R"(What a list of codewords is worth as a code, as hamming-codes
--check tells it: WORDS is an iterable of ints or of strings of 0s and 1s
(read as the lines of a word list file). size= sets the bits of numeric
words (default: the fewest that hold the largest) and pads shorter strings
of 0s and 1s; distance= the distance the list must keep, whose too-close
pairs are then listed; read='binary' or 'number' reads every word so (by
default each as it looks, and a list of both kinds is refused).

Returns a dict: words, size, minimum_distance, closest_pair (indices from
0, words, distance), detects, corrects, best_known (lower, upper),
duplicates ((word, first 20 indices, count) for the first 20 words that
repeat), duplicate_words (how many repeat), distance_distribution and
weight_distribution ({distance or weight: count}; distances from
distances_counted_below on are not counted, which happens past 100,000
words that vary in more than 22 bits), linear, dimension,
required_distance, too_close_count and too_close (the first 20 pairs).)");

  m.def(
      "best_known",
      [](int32_t n, int32_t d, std::optional<int32_t> w) {
        const KnownCodes& table = KnownCodes::built_in();
        return known_or_none(w ? table.size_of(n, d, *w) : table.size_of(n, d));
      },
      py::arg("n"), py::arg("d"), py::arg("w") = py::none(),
      R"(The best known size of any binary code of length N and minimum
distance D, A(n,d), as (lower, upper): equal where it is known exactly; with
W, of the codes whose words have W ones, A(n,d,w). None for lengths past
28.)");

  m.def(
      "isas",
      [] {
        std::vector<std::string> names;
        for (Isa isa : runnable_isas()) names.emplace_back(isa_name(isa));
        return names;
      },
      R"(The vector paths this CPU runs, slowest first: names for isa=.)");

  m.def(
      "formats",
      [] {
        py::dict kinds;
        kinds["code"] = format_names(AnswerKind::code);
        kinds["table"] = format_names(AnswerKind::table);
        kinds["check"] = format_names(AnswerKind::check);
        return kinds;
      },
      R"(The formats hamming-codes writes each kind of answer in, as
{'code': [...], 'table': [...], 'check': [...]}; Code.write() takes the
code formats.)");
}
