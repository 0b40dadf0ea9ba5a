#include "library/word_list.h"

#include <algorithm>
#include <bit>

#include "support/magnitude.h"
#include "support/read_error.h"

namespace {

struct Token {
  std::string text;
  int64_t line;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool is_binary_string(std::string_view text) {
  return !text.empty() &&
         text.find_first_not_of("01") == std::string_view::npos;
}

std::string where(std::string_view name, int64_t line) {
  return std::string(name) + ":" + std::to_string(line) + ": ";
}

// Longer lines hold no word: they end the reading (a list is no stream of
// endless bytes, such as /dev/zero).
constexpr std::size_t longest_line = 4096;

// The next character, or eof; a failed read is no end of the list.
int next_char(std::streambuf& buffer, std::string_view name) {
  try {
    return buffer.sbumpc();
  } catch (const std::ios_base::failure& failure) {
    throw WordListReadError(std::string(name) +
                            ": read error: " + read_error_text(failure));
  }
}

// Reads one line into `line`; false at the end of input.
bool read_line(std::istream& in, std::string& line, std::string_view name,
               int64_t number) {
  line.clear();
  std::streambuf& buffer = *in.rdbuf();
  for (int c = next_char(buffer, name); c != std::char_traits<char>::eof();
       c = next_char(buffer, name)) {
    if (c == '\n') return true;
    if (line.size() == longest_line) {
      throw WordListError(where(name, number) + "line longer than " +
                          std::to_string(longest_line) + " characters");
    }
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

// The one word of each line that holds one, with its line number.
std::vector<Token> tokens_of(std::istream& in, std::string_view name) {
  std::vector<Token> tokens;
  std::string line;
  for (int64_t number = 1; read_line(in, line, name, number); ++number) {
    line = line.substr(0, line.find('#'));
    const auto first = std::find_if_not(line.begin(), line.end(), is_blank);
    const auto last =
        std::find_if_not(line.rbegin(), line.rend(), is_blank).base();
    if (first >= last) continue;
    const std::string word(first, last);
    if (std::any_of(word.begin(), word.end(), is_blank)) {
      throw WordListError(where(name, number) + "one word per line, found '" +
                          word + "'");
    }
    tokens.push_back({word, number});
  }
  return tokens;
}

uint64_t number_of(const Token& token, std::string_view name) {
  const Magnitude number = read_magnitude(token.text);
  if (number.reading == Magnitude::Reading::not_a_number) {
    throw WordListError(where(name, token.line) + "not a word: '" + token.text +
                        "' (0s and 1s, a decimal number, 0x or 0b)");
  }
  if (number.reading == Magnitude::Reading::beyond_64_bits) {
    throw WordListError(where(name, token.line) + "'" + token.text +
                        "' does not fit in 64 bits");
  }
  return number.value;
}

WordList binary_list(const std::vector<Token>& tokens, std::string_view name) {
  WordList list;
  list.size = static_cast<int32_t>(tokens.front().text.size());
  for (const Token& token : tokens) {
    const auto length = static_cast<int32_t>(token.text.size());
    if (length != list.size) {
      throw WordListError(
          where(name, token.line) + "'" + token.text + "' has " +
          std::to_string(length) + " binary digits, the words before it " +
          std::to_string(list.size) + " (give --size for decimal numbers)");
    }
    if (length > 64) {
      throw WordListError(where(name, token.line) +
                          "words of more than 64 bits are not supported");
    }
    list.words.push_back(std::stoull(token.text, nullptr, 2));
    list.lines.push_back(token.line);
  }
  return list;
}

WordList number_list(const std::vector<Token>& tokens, std::string_view name,
                     std::optional<int32_t> size) {
  WordList list;
  for (const Token& token : tokens) {
    const uint64_t value = number_of(token, name);
    if (size && *size < 64 && value >> *size != 0) {
      throw WordListError(where(name, token.line) + "'" + token.text +
                          "' does not fit in " + std::to_string(*size) +
                          " bits");
    }
    list.words.push_back(value);
    list.lines.push_back(token.line);
  }
  const uint64_t largest =
      *std::max_element(list.words.begin(), list.words.end());
  list.size =
      size.value_or(std::max(1, static_cast<int32_t>(std::bit_width(largest))));
  return list;
}

}  // namespace

std::string binary_text(uint64_t word, int32_t size) {
  std::string digits;
  for (int32_t k = size - 1; k >= 0; --k) {
    digits.push_back(((word >> k) & 1) != 0 ? '1' : '0');
  }
  return digits;
}

WordList read_word_list(std::istream& in, std::string_view name,
                        std::optional<int32_t> size) {
  const std::vector<Token> tokens = tokens_of(in, name);
  if (tokens.empty()) throw WordListError(std::string(name) + ": no words");
  const bool binary =
      std::all_of(tokens.begin(), tokens.end(), [size](const Token& token) {
        return is_binary_string(token.text) &&
               (!size || static_cast<int32_t>(token.text.size()) == *size);
      });
  const bool all_zeros_and_ones = std::all_of(
      tokens.begin(), tokens.end(),
      [](const Token& token) { return is_binary_string(token.text); });
  if (binary || (all_zeros_and_ones && !size)) {
    return binary_list(tokens, name);
  }
  return number_list(tokens, name, size);
}
