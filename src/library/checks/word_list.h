#pragma once

// A list of codewords as people keep them in files: one word per line, as a
// string of 0s and 1s or as a number.

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct WordList {
  std::vector<uint64_t> words;
  int32_t size = 0;  // bits per word, 1 to 64
  // Each word's name where the list names its words (a name column, a
  // FASTA header); empty otherwise, and "" for a word without one.
  std::vector<std::string> names;

  // The line word `index` stands on, from 1.
  int64_t line_of(std::size_t index) const;
  // Adds a word read from `line`, after those already there.
  void add(uint64_t word, int64_t line, std::string_view name = {});

 private:
  // Where the lines skip: from word index on, word i stands on line
  // line + (i - index). A list without blank lines or comments has one.
  struct LineRun {
    std::size_t index;
    int64_t line;
  };
  std::vector<LineRun> runs_;
};
// A line that is not a word, or a list that does not hold together; the
// message reads "NAME:LINE: what is wrong" (or "NAME: ..." for the whole).
struct WordListError : std::runtime_error {
  // What settles it, where a setting of the check does.
  enum class Fix { none, reading, size };

  explicit WordListError(const std::string& problem, Fix fix = Fix::none)
      : std::runtime_error(problem + fix_in_words(fix)),
        problem(problem),
        fix(fix) {}

  // The remedy in the library's own words; a front end names its own
  // setting instead (a flag, an argument, a field).
  static std::string fix_in_words(Fix fix) {
    switch (fix) {
      case Fix::reading:
        return ": say how to read the list, binary or number";
      case Fix::size:
        return " (a size pads them with leading zeros)";
      case Fix::none:
        break;
    }
    return "";
  }

  std::string problem;  // the message without its remedy
  Fix fix;
};

// A list without a word (an empty file, or FASTA headers alone): a fault of
// the data rather than of the settings.
struct EmptyWordList : WordListError {
  explicit EmptyWordList(std::string_view name)
      : WordListError(std::string(name) + ": no words") {}
};

// The list could not be read (it is a directory, or the device failed):
// "NAME: read error: cause".
struct WordListReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The low `size` bits of word as 0s and 1s, the highest first.
std::string binary_text(uint64_t word, int32_t size);

// How the words of a list are read: by their look (strings of 0s and 1s as
// binary, anything else as numbers, a list of both refused), or all one way.
enum class WordReading { by_look, binary, number };

// A word as a list holds it: its text, its line (from 1), and its name
// where the list names its words.
struct ListedWord {
  std::string_view word;
  int64_t line;
  std::string_view name;
};

// Hands each word of a list to `take`: blank lines, a UTF-8 byte-order mark
// and text from '#' on are skipped; a line holding more than one word, or
// longer than 4096 characters, is refused (WordListError), as is a failed
// read (WordListReadError). With `fasta_records`, a line starting with '>'
// (FASTA's name) begins a record whose lines up to the next such line are
// one word, named by that line, taken with the line of its first part.
// A list whose first line holds commas or tabs is a sheet (CSV or TSV) with
// a header: the words are the column named word, binary, codeword, barcode
// or seq, or whose name holds "sequence", or else the first column whose
// first row `looks_like_word`; the column whose name holds "name" (or is
// "id") names them. A `column` (a header's name, or a number from 1) picks
// the words' column instead; a list without a header has none to pick.
void for_each_list_word(
    std::istream& in, std::string_view name,
    const std::function<void(const ListedWord&)>& take,
    bool fasta_records = false,
    const std::function<bool(std::string_view)>& looks_like_word = {},
    const std::optional<std::string>& column = std::nullopt);

// Reads the list from `in`, named `name` in messages. Blank lines, a UTF-8
// byte-order mark and text from '#' on are skipped; a word is at most 4096
// characters (a comment may be longer). Binary words are the size given,
// shorter ones taking leading zeros, or else all of one length, which is the
// size. Numbers are decimal, 0x hexadecimal or 0b binary, and the size is
// `size` or else the fewest bits that hold the largest.
WordList read_word_list(
    std::istream& in, std::string_view name, std::optional<int32_t> size,
    WordReading reading = WordReading::by_look,
    const std::optional<std::string>& column = std::nullopt);
