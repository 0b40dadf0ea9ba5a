#include "python/code_object.h"

#include <pybind11/stl.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "library/words/balanced_selection.h"
#include "library/words/errors.h"
#include "output/code_writer.h"
#include "output/formats.h"
#include "python/conversions.h"
#include "support/listed.h"

namespace {

const FoundCode* bits_of(const Code& code) {
  return std::get_if<FoundCode>(&code.found);
}

const AlphabetCode* letters_of(const Code& code) {
  return std::get_if<AlphabetCode>(&code.found);
}

// A word as the code writes it: an int of bits, a string of letters.
py::object word_object(const Code& code, std::optional<int32_t> word) {
  if (!word) return py::none();
  if (const AlphabetCode* letters = letters_of(code)) {
    return py::str(alphabet_word(*word, letters->alphabet, letters->length));
  }
  return py::int_(*word);
}

const std::vector<int32_t>& members_of(const Code& code) {
  return std::visit(
      [](const auto& found) -> const std::vector<int32_t>& {
        return found.members;
      },
      code.found);
}

int32_t length_of(const Code& code) {
  if (const FoundCode* bits = bits_of(code)) return bits->params.size;
  return letters_of(code)->length;
}

int32_t distance_asked(const Code& code) {
  if (const FoundCode* bits = bits_of(code)) return bits->params.distance;
  return letters_of(code)->distance;
}

const std::optional<KnownSize>& known_of(const Code& code) {
  return std::visit(
      [](const auto& found) -> const std::optional<KnownSize>& {
        return found.known;
      },
      code.found);
}

const std::optional<BuiltBy>& built_by_of(const Code& code) {
  return std::visit(
      [](const auto& found) -> const std::optional<BuiltBy>& {
        return found.built_by;
      },
      code.found);
}

std::string repr_of(const Code& code) {
  std::ostringstream text;
  text << "Code(";
  if (const AlphabetCode* letters = letters_of(code)) {
    text << "alphabet='" << letters->alphabet << "', ";
  }
  text << "size=" << length_of(code) << ", distance=" << distance_asked(code)
       << ", members=" << members_of(code).size();
  std::visit(
      [&](const auto& found) {
        if (found.words_asked) text << " of " << found.code_size;
      },
      code.found);
  const std::optional<int32_t> seed =
      std::visit([](const auto& found) { return found.seed; }, code.found);
  text << ", seed=" << py::repr(word_object(code, seed)).cast<std::string>();
  const std::optional<KnownSize>& known = std::visit(
      [](const auto& found) -> const std::optional<KnownSize>& {
        return found.known;
      },
      code.found);
  if (known) {
    text << ", best_known=(" << known->lower << ", " << known->upper << ")";
  }
  text << ")";
  return text.str();
}

std::string written(const Code& code, const std::string& format,
                    const std::string& name) {
  const OutputFormat& chosen = format_or_fail(format, AnswerKind::code);
  check_name(name);
  std::ostringstream text;
  if (const AlphabetCode* letters = letters_of(code)) {
    if (!format_holds_alphabet(*chosen.code)) {
      throw QueryError("format must be one of " +
                       listed(alphabet_format_names()) + ": '" + format + "'");
    }
    write_alphabet_code(*letters, *chosen.code, name, text);
  } else {
    const FoundCode& bits = *bits_of(code);
    if (!format_holds_size(*chosen.code, bits.params.size)) {
      throw QueryError("format " + format + " needs a size of 1 or more");
    }
    write_code(bits, *chosen.code, name, text);
  }
  return text.str();
}

// Each position's letters and how many members use them, for words over an
// alphabet.
py::list letter_use_of(const AlphabetCode& code) {
  const auto symbols = static_cast<int32_t>(code.alphabet.size());
  const std::vector<int32_t> loads =
      loads_of(code.members, letter_uses(symbols, code.length));
  py::list positions;
  auto load = loads.begin();
  for (int32_t position = 0; position < code.length; ++position) {
    py::dict counts;
    for (const char letter : code.alphabet) {
      counts[py::str(std::string(1, letter))] = *load++;
    }
    positions.append(counts);
  }
  return positions;
}

}  // namespace

void add_code_class(py::module_& m) {
  py::class_<Code>(m, "Code",
                   "A code: its members and how they were chosen; words are "
                   "ints for bits, strings over an alphabet. Made by "
                   "best_code() and words().")
      .def_property_readonly(
          "members",
          [](const Code& c) {
            py::list words;
            for (const int32_t word : members_of(c)) {
              words.append(word_object(c, word));
            }
            return words;
          },
          "The members, ascending (list of int, or of str over an "
          "alphabet).")
      .def_property_readonly(
          "seed",
          [](const Code& c) {
            return word_object(
                c, std::visit([](const auto& found) { return found.seed; },
                              c.found));
          },
          "The seed the code was grown from; None when no seed fits and the "
          "code is the start words grown alone, or another method built it.")
      .def_property_readonly(
          "alphabet",
          [](const Code& c) -> py::object {
            if (const AlphabetCode* letters = letters_of(c)) {
              return py::str(letters->alphabet);
            }
            return py::none();
          },
          "The alphabet of words over one; None for bits.")
      .def_property_readonly("size", &length_of,
                             "The codeword size in bits or letters.")
      .def_property_readonly("distance", &distance_asked,
                             "The minimum distance asked for.")
      .def_property_readonly(
          "actual_min_distance",
          [](const Code& c) {
            return std::visit(
                [](const auto& found) { return found.actual_min_distance; },
                c.found);
          },
          "The smallest distance between two members; None below two.")
      .def_property_readonly(
          "code_size",
          [](const Code& c) {
            return std::visit([](const auto& found) { return found.code_size; },
                              c.found);
          },
          "The member count of the whole code grown (words() shows K of "
          "them).")
      .def_property_readonly(
          "space_words",
          [](const Code& c) -> py::object {
            if (const AlphabetCode* letters = letters_of(c)) {
              return py::int_(letters->space.space_words);
            }
            return py::none();
          },
          "Over an alphabet: how many words the space holds under its "
          "rules; None for bits.")
      .def_property_readonly(
          "best_known",
          [](const Code& c) { return known_or_none(known_of(c)); },
          "The best known size of any code of this length and distance, "
          "A(n,d) or A_q(n,d), as (lower, upper); for words of one weight "
          "and no other limit A(n,d,w); None for other limited spaces. "
          "Where this code is larger than the table's lower value, lower is "
          "its size (best_known_from_code says so).")
      .def_property_readonly(
          "best_known_from_code",
          [](const Code& c) {
            return known_of(c) && known_of(c)->lower_from_code;
          },
          "Whether best_known's lower value is this code's size, larger "
          "than the published one.")
      .def_property_readonly(
          "method",
          [](const Code& c) -> py::object {
            if (!built_by_of(c)) return py::none();
            return py::str(std::string(method_name(built_by_of(c)->method)));
          },
          "With the best method: 'greedy', 'construction' or 'local "
          "search'; None otherwise.")
      .def_property_readonly(
          "built_by",
          [](const Code& c) -> py::object {
            if (!built_by_of(c)) return py::none();
            return py::str(built_by_of(c)->description);
          },
          "With the best method: how the code was built, in words; None "
          "otherwise.")
      .def_property_readonly(
          "one_bit_fewer",
          [](const Code& c) -> py::object {
            if (const FoundCode* bits = bits_of(c)) {
              return known_or_none(bits->one_bit_fewer);
            }
            return known_or_none(letters_of(c)->one_letter_fewer);
          },
          "For words(): the best known size one bit (or letter) shorter, "
          "as (lower, upper), where it is below K, proving the size the "
          "fewest; None otherwise.")
      .def_property_readonly(
          "bit_use",
          [](const Code& c) -> py::object {
            const FoundCode* bits = bits_of(c);
            if (bits == nullptr) return py::none();
            return py::cast(bit_loads(bits->members, bits->params.size));
          },
          "For bits: how many members have each bit set, a list whose entry "
          "i counts bit i (value 2**i); None over an alphabet.")
      .def_property_readonly(
          "letter_use",
          [](const Code& c) -> py::object {
            const AlphabetCode* letters = letters_of(c);
            if (letters == nullptr) return py::none();
            return letter_use_of(*letters);
          },
          "Over an alphabet: for each position from the left, how many "
          "members hold each letter there ({letter: count}); None for bits.")
      .def("__repr__", &repr_of)
      .def("__len__", [](const Code& c) { return members_of(c).size(); })
      .def("write", &written, py::arg("format") = "text",
           py::arg("name") = "code",
           R"(The code as hamming-codes --format FORMAT --name NAME writes
it: text, csv, json, c, verilog, systemverilog or vhdl for bits
(formats()['code']); text, csv, json or fasta over an alphabet. Returns a
str.)");
  // (Scripts of the last release name the type of codes over an alphabet.)
  m.attr("WordCode") = m.attr("Code");
}
