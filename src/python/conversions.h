#pragma once

// The Python module's conversions: Python arguments to the library's
// records, results to Python objects, and the library's errors to Python's.
// Every rule and every answer is the library's.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "library/checks/code_check.h"
#include "library/checks/word_list.h"
#include "library/queries/queries.h"
#include "library/queries/results.h"
#include "output/formats.h"

namespace py = pybind11;

// Ctrl-C came while a search ran; Python's KeyboardInterrupt is pending.
struct Interrupted {};

// Runs a query without the GIL, so that other Python threads run meanwhile;
// between groups of seeds it looks for Ctrl-C, which stops the search.
template <typename Query>
auto without_gil(Query query) {
  const QueryProgress watch = [](const QueryStep&) -> SweepProgress {
    return [](double) {
      const py::gil_scoped_acquire gil;
      if (PyErr_CheckSignals() != 0) throw Interrupted{};
    };
  };
  try {
    const py::gil_scoped_release released;
    return query(watch);
  } catch (const Interrupted&) {
    throw py::error_already_set();
  }
}

// The engine that isa= and threads= ask for, read as HAMMING_ISA and
// HAMMING_THREADS are.
Engine engine_of(const std::optional<std::string>& isa,
                 const std::optional<int64_t>& threads);

SpaceLimits limits_of(const std::optional<py::iterable>& exclude,
                      std::optional<int32_t> weight,
                      const std::optional<py::iterable>& include);

// (lower, upper), or None.
py::object known_or_none(const std::optional<KnownSize>& known);

// Integers (any Python int) or strings of 0s and 1s, read by the same rules
// as a word list in a file, each item a line.
WordList word_list_of(const py::iterable& words, std::optional<int32_t> size,
                      WordReading reading);

// seed= for bits: nothing, or a word of the space's range; QueryError
// naming what it is otherwise (a string of letters among them).
std::optional<int32_t> bits_seed_of(const py::object& seed);

// A table's one cell as a dict (its seed a string over an alphabet), with
// the method where the best method built it.
py::dict table_record(const CodeTable& table, bool best);

// A list's check as a dict, each pair by the caller's indices.
py::dict check_record(const CodeCheck& check);

// Sizes or distances: one int, or any iterable of ints, each checked as it
// is taken, and no more than `most` of them.
std::vector<int64_t> values_of(const py::object& values, const char* argument,
                               int64_t most,
                               const std::function<void(int64_t)>& check);

py::object int_or_none(const std::optional<int64_t>& value);

// A distance within 32 bits, or a ValueError.
int32_t distance_of(int64_t distance);

// A size of bits, checked.
int32_t bits_size_of(int64_t size);

// The space of one size and distance, checked.
SearchSpace space_of(int64_t size, int64_t distance, const SpaceLimits& limits);

// The best method's effort where best=True.
std::optional<BestEffort> effort_of(bool best, double effort,
                                    int64_t search_seed);

// The chosen format of a kind of answer, or a ValueError listing its
// formats.
const OutputFormat& format_or_fail(const std::string& format, AnswerKind kind);

// A name for the formats that name what they write, or a ValueError.
void check_name(const std::string& name);

// Raises the library's errors as Python's: ValueError for a question asked
// wrongly (a broken rule named by its argument) or with no answer.
void translate_errors(std::exception_ptr failure);
