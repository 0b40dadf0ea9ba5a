#pragma once

// A list of codewords as people keep them in files: one word per line, as a
// string of 0s and 1s or as a number.

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct WordList {
  std::vector<uint64_t> words;
  std::vector<int64_t> lines;  // the line each word stands on, from 1
  int32_t size = 0;            // bits per word, 1 to 64
};

// A line that is not a word, or a list that does not hold together; the
// message reads "NAME:LINE: what is wrong" (or "NAME: ..." for the whole).
struct WordListError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The list could not be read (it is a directory, or the device failed):
// "NAME: read error: cause".
struct WordListReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The low `size` bits of word as 0s and 1s, the highest first.
std::string binary_text(uint64_t word, int32_t size);

// Reads the list from `in`, named `name` in messages. Blank lines and text
// from '#' on are skipped. When every word is a string of 0s and 1s (of the
// size given, if one is), the list is binary and its words' common length is
// the size; otherwise every word is a number, decimal, 0x hexadecimal or 0b
// binary, and the size is `size` or else the fewest bits that hold the
// largest.
WordList read_word_list(std::istream& in, std::string_view name,
                        std::optional<int32_t> size);
