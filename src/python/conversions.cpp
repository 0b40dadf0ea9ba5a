#include "python/conversions.h"

#include "library/queries/alphabet_codes.h"

#include <pybind11/stl.h>

#include <limits>
#include <sstream>

#include "engine/search.h"
#include "library/bounds/known_codes.h"
#include "library/queries/rules.h"
#include "output/formats.h"
#include "support/listed.h"

namespace {

// The argument a rule is about, as the caller named it.
const char* argument_name(Field field) {
  switch (field) {
    case Field::size:
    case Field::word_size:
      return "size";
    case Field::distances:
      return "distances";
    case Field::word_count:
      return "k";
    case Field::weight:
      return "weight";
    case Field::excluded_word:
      return "exclude";
    case Field::start_word:
      return "include";
    case Field::effort:
      return "effort";
    case Field::search_seed:
      return "search_seed";
    case Field::reading:
      return "read";
    case Field::method:
      return "best";
    case Field::balanced:
      return "balanced";
    case Field::alphabet:
    case Field::dna_rule:
      return "alphabet";
    case Field::gc:
      return "gc";
    case Field::max_run:
      return "max_run";
    case Field::alphabet_word:
      return "word";
    case Field::motif:
      return "avoid";
    case Field::flank:
      return "flank";
    case Field::names:
      return "names";
    case Field::plate:
      return "plate";
  }
  return "argument";
}

// A broken rule in the module's words: the argument's name in place of the
// library's, where the rule names a value.
std::string python_wording(const RuleError& e) {
  if (!e.value) return e.what();
  return std::string(argument_name(e.field)) + " " + e.rule + ": " + *e.value;
}

// A Python int within 64 bits, or a ValueError naming the argument.
int64_t int_argument(const py::handle value, const char* argument) {
  if (!py::isinstance<py::int_>(value)) {
    throw QueryError(std::string(argument) +
                     " must hold ints: " + py::repr(value).cast<std::string>());
  }
  int overflow = 0;
  const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  if (overflow != 0) {
    throw QueryError(std::string(argument) + " must hold 64-bit ints: " +
                     py::repr(value).cast<std::string>());
  }
  return number;
}

}  // namespace

std::optional<int32_t> bits_seed_of(const py::object& seed) {
  if (seed.is_none()) return std::nullopt;
  if (!py::isinstance<py::int_>(seed)) {
    throw QueryError(
        "seed= of bits is an int (a word of letters goes with alphabet=): " +
        py::repr(seed).cast<std::string>());
  }
  const int64_t word = int_argument(seed, "seed");
  if (word < 0 || word > std::numeric_limits<int32_t>::max()) {
    throw QueryError("seed must be a codeword of the space: " +
                     std::to_string(word));
  }
  return static_cast<int32_t>(word);
}

namespace {

// Words as given in Python: ints, or a range (step 1) taken whole.
std::vector<WordRange> word_ranges(const std::optional<py::iterable>& words,
                                   const char* argument) {
  std::vector<WordRange> ranges;
  if (!words) return ranges;
  // A string is iterable, but its characters are no words.
  if (py::isinstance<py::str>(*words) || py::isinstance<py::bytes>(*words)) {
    throw QueryError(std::string(argument) +
                     " must be ints or a range, not a string: " +
                     py::repr(*words).cast<std::string>());
  }
  if (PyRange_Check(words->ptr())) {
    const int64_t start = int_argument(words->attr("start"), argument);
    const int64_t stop = int_argument(words->attr("stop"), argument);
    if (int_argument(words->attr("step"), argument) == 1) {
      if (start < stop) ranges.push_back({start, stop - 1});
      return ranges;
    }
  }
  for (const py::handle word : *words) {
    const int64_t value = int_argument(word, argument);
    ranges.push_back({value, value});
  }
  return ranges;
}

py::dict histogram_dict(const std::vector<uint64_t>& histogram) {
  py::dict counts;
  for (std::size_t k = 0; k < histogram.size(); ++k) {
    if (histogram[k] != 0) counts[py::int_(k)] = histogram[k];
  }
  return counts;
}

}  // namespace

Engine engine_of(const std::optional<std::string>& isa,
                 const std::optional<int64_t>& threads) {
  const std::optional<std::string> workers =
      threads ? std::optional(std::to_string(*threads)) : std::nullopt;
  return engine_from_settings(isa ? isa->c_str() : nullptr,
                              workers ? workers->c_str() : nullptr);
}

SpaceLimits limits_of(const std::optional<py::iterable>& exclude,
                      std::optional<int32_t> weight,
                      const std::optional<py::iterable>& include) {
  return space_limits(word_ranges(exclude, "exclude"), weight,
                      word_ranges(include, "include"));
}

py::object known_or_none(const std::optional<KnownSize>& known) {
  if (!known) return py::none();
  return py::make_tuple(known->lower, known->upper);
}

WordList word_list_of(const py::iterable& words, std::optional<int32_t> size,
                      WordReading reading) {
  std::string text;
  for (const py::handle word : words) {
    if (py::isinstance<py::int_>(word)) {
      text += py::str(py::module_::import("builtins").attr("hex")(word))
                  .cast<std::string>();
    } else {
      text += py::str(word).cast<std::string>();
    }
    text += '\n';
  }
  std::istringstream in(text);
  return read_word_list(in, "words", size, reading);
}

py::dict check_record(const CodeCheck& check) {
  const WordList& list = *check.list;
  // Each item of the caller's list is a line: line n is item n - 1, blank
  // and comment items counted.
  const auto item = [&list](int64_t index) {
    return list.line_of(static_cast<std::size_t>(index)) - 1;
  };
  const auto pair = [&list, &item](const WordPair& p) {
    py::dict record;
    record["indices"] = py::make_tuple(item(p.first), item(p.second));
    record["words"] =
        py::make_tuple(list.words[static_cast<std::size_t>(p.first)],
                       list.words[static_cast<std::size_t>(p.second)]);
    record["distance"] = p.distance;
    return record;
  };
  const std::optional<int32_t> d = minimum_distance(check);
  py::dict record;
  record["words"] = list.words.size();
  record["size"] = list.size;
  record["minimum_distance"] = d ? py::object(py::int_(*d)) : py::none();
  record["closest_pair"] =
      d ? py::object(pair(*check.pairs.closest)) : py::none();
  record["detects"] =
      d ? py::object(py::int_(detected_errors(*d))) : py::none();
  record["corrects"] =
      d ? py::object(py::int_(corrected_errors(*d))) : py::none();
  record["best_known"] = known_or_none(check.best_known);
  py::list duplicates;
  for (const DuplicateWord& word : check.duplicates) {
    py::list indices;
    for (const auto index : word.indices) indices.append(item(index));
    duplicates.append(py::make_tuple(
        list.words[static_cast<std::size_t>(word.indices.front())], indices,
        word.count));
  }
  record["duplicates"] = duplicates;
  record["duplicate_words"] = check.duplicate_words;
  record["distance_distribution"] = histogram_dict(check.pairs.histogram);
  record["distances_counted_below"] = distances_counted_below(check);
  record["weight_distribution"] = histogram_dict(check.weight_histogram);
  record["bit_use"] = check.bit_use
                          ? py::object(py::make_tuple(check.bit_use->fewest,
                                                      check.bit_use->most))
                          : py::none();
  record["best_known_of_weight"] = known_or_none(check.best_known_of_weight);
  record["linear"] = check.dimension.has_value();
  record["dimension"] = check.dimension;
  record["required_distance"] = check.required_distance;
  record["too_close_count"] = check.required_distance
                                  ? py::object(py::int_(check.too_close_count))
                                  : py::none();
  py::list too_close;
  for (const WordPair& p : check.pairs.close) too_close.append(pair(p));
  record["too_close"] = too_close;
  return record;
}

std::vector<int64_t> values_of(const py::object& values, const char* argument,
                               int64_t most,
                               const std::function<void(int64_t)>& check) {
  std::vector<int64_t> all;
  const auto take = [&](const py::handle value) {
    const int64_t number = int_argument(value, argument);
    check(number);
    if (static_cast<int64_t>(all.size()) == most) {
      throw QueryError(std::string(argument) + " must be at most " +
                       std::to_string(most) + " values");
    }
    all.push_back(number);
  };
  if (py::isinstance<py::int_>(values)) {
    take(values);
    return all;
  }
  for (const py::handle value : py::iterable(values)) take(value);
  return all;
}

py::object int_or_none(const std::optional<int64_t>& value) {
  return value ? py::object(py::int_(*value)) : py::none();
}

int32_t distance_of(int64_t distance) {
  if (distance < INT32_MIN || distance > INT32_MAX) {
    throw QueryError("distance must be a 32-bit number: " +
                     std::to_string(distance));
  }
  return static_cast<int32_t>(distance);
}

int32_t bits_size_of(int64_t size) {
  check_size(size);
  return static_cast<int32_t>(size);
}

SearchSpace space_of(int64_t size, int64_t distance,
                     const SpaceLimits& limits) {
  return SearchSpace(
      params_for(limits, bits_size_of(size), distance_of(distance)));
}

std::optional<BestEffort> effort_of(bool best, double effort,
                                    int64_t search_seed) {
  if (!best) return std::nullopt;
  return best_effort(effort, search_seed);
}

py::dict table_record(const CodeTable& table, bool best) {
  const TableCell& cell = table.cells.front();
  py::dict record;
  record["size"] = cell.size;
  record["distance"] = cell.distance;
  record["max_member_size"] =
      cell.best ? py::object(py::int_(cell.best->member_count)) : py::none();
  py::object seed = py::none();
  if (cell.best && cell.best->seed) {
    seed = table.alphabet ? py::object(py::str(alphabet_word(
                                *cell.best->seed, *table.alphabet, cell.size)))
                          : py::object(py::int_(*cell.best->seed));
  }
  record["min_codeword"] = seed;
  record["best_known_lower"] =
      int_or_none(cell.known ? std::optional(cell.known->lower) : std::nullopt);
  record["best_known_upper"] =
      int_or_none(cell.known ? std::optional(cell.known->upper) : std::nullopt);
  record["best_known_lower_from_code"] =
      cell.known && cell.known->lower_from_code;
  record["optimal"] = cell.optimal();
  if (best) {
    record["method"] =
        cell.method()
            ? py::object(py::str(std::string(method_name(*cell.method()))))
            : py::none();
    record["built_by"] = cell.built_by
                             ? py::object(py::str(cell.built_by->description))
                             : py::none();
  }
  return record;
}

const OutputFormat& format_or_fail(const std::string& format, AnswerKind kind) {
  const OutputFormat* chosen = format_named(format, kind);
  if (chosen == nullptr) {
    throw QueryError("format must be one of " + listed(format_names(kind)) +
                     ": '" + format + "'");
  }
  return *chosen;
}

void check_name(const std::string& name) {
  if (const auto problem = identifier_problem(name)) {
    throw QueryError("name " + *problem + ": '" + name + "'");
  }
}

// (pybind11's translator type takes the pointer by value.)
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void translate_errors(std::exception_ptr failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const RuleError& e) {
    PyErr_SetString(PyExc_ValueError, python_wording(e).c_str());
  } catch (const QueryError& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
  } catch (const SearchError& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
  } catch (const EngineError& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
  } catch (const NoAnswer& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
  } catch (const WordListError& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
  }
}
