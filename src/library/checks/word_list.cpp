#include "library/checks/word_list.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <string>
#include <tuple>
#include <vector>

#include "support/magnitude.h"
#include "support/printable.h"
#include "support/read_error.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool is_binary_string(std::string_view text) {
  return !text.empty() &&
         text.find_first_not_of("01") == std::string_view::npos;
}

std::string where(std::string_view name, int64_t line) {
  return std::string(name) + ":" + std::to_string(line) + ": ";
}

// A word as a message quotes it: one line whatever bytes it holds.
std::string shown(std::string_view word) {
  std::string text = "'";
  text.append(printable(word));
  return text.append("'");
}

// Longer words end the reading (a list is no stream of endless bytes, such
// as /dev/zero); a comment may run on.
constexpr std::size_t longest_word_line = 4096;

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

// The next character (taken, or with `peek` left to read), or eof; a
// failed read is no end of the list.
int next_char(std::streambuf& buffer, std::string_view name,
              bool peek = false) {
  try {
    return peek ? buffer.sgetc() : buffer.sbumpc();
  } catch (const std::ios_base::failure& failure) {
    throw WordListReadError(std::string(name) +
                            ": read error: " + read_error_text(failure));
  }
}

// Reads the text of one line before any '#' into `text`, the rest skipped;
// false at the end of input.
bool read_line(std::streambuf& buffer, std::string& text, std::string_view name,
               int64_t number) {
  text.clear();
  bool in_comment = false;
  bool any = false;
  for (int c = next_char(buffer, name); c != std::char_traits<char>::eof();
       c = next_char(buffer, name)) {
    any = true;
    if (c == '\n') return true;
    if (c == '#') in_comment = true;
    if (in_comment) continue;
    if (text.size() == longest_word_line) {
      throw WordListError(where(name, number) + "line longer than " +
                          std::to_string(longest_word_line) + " characters");
    }
    text.push_back(static_cast<char>(c));
  }
  return any;
}

// The word of a line, or nothing for a blank line.
std::optional<std::string_view> word_of(std::string_view text,
                                        std::string_view name, int64_t number) {
  const auto first = std::find_if_not(text.begin(), text.end(), is_blank);
  const auto last =
      std::find_if_not(text.rbegin(), text.rend(), is_blank).base();
  if (first >= last) return std::nullopt;
  const std::string_view word(&*first, static_cast<std::size_t>(last - first));
  if (std::any_of(word.begin(), word.end(), is_blank)) {
    throw WordListError(where(name, number) + "one word per line, found " +
                        shown(word));
  }
  return word;
}

uint64_t number_of(std::string_view word, std::string_view name, int64_t line) {
  const Magnitude number = read_magnitude(word);
  if (number.reading == Magnitude::Reading::not_a_number) {
    throw WordListError(where(name, line) + "not a word: " + shown(word) +
                        " (0s and 1s, a decimal number, 0x or 0b)");
  }
  if (number.reading == Magnitude::Reading::beyond_64_bits) {
    throw WordListError(where(name, line) + shown(word) +
                        " does not fit in 64 bits");
  }
  return number.value;
}

// The text without the blanks around it.
std::string trimmed(std::string_view text) {
  const auto first = std::find_if_not(text.begin(), text.end(), is_blank);
  const auto last =
      std::find_if_not(text.rbegin(), text.rend(), is_blank).base();
  return first < last ? std::string(first, last) : std::string();
}

// A line of a sheet split at `delimiter`, each field trimmed; a field in
// double quotes may hold the delimiter, and "" is a quote.
std::vector<std::string> fields_of(std::string_view line, char delimiter) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back().push_back('"');
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == delimiter && !quoted) {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  for (std::string& field : fields) field = trimmed(field);
  return fields;
}

std::string lower_case(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The columns of a sheet: the words' (where its header names it), and the
// names' where there is one.
struct SheetColumns {
  char delimiter;
  std::vector<std::string> header;
  std::optional<std::size_t> words;
  std::optional<std::size_t> names;
};

SheetColumns sheet_columns(std::string_view header_line) {
  SheetColumns sheet{
      header_line.find('\t') != std::string_view::npos ? '\t' : ',',
      {},
      {},
      {}};
  sheet.header = fields_of(header_line, sheet.delimiter);
  for (std::size_t i = 0; i < sheet.header.size(); ++i) {
    const std::string field = lower_case(sheet.header[i]);
    const bool words = field == "word" || field == "binary" ||
                       field == "codeword" || field == "barcode" ||
                       field == "seq" ||
                       field.find("sequence") != std::string::npos;
    if (words && !sheet.words) {
      sheet.words = i;
    } else if (!sheet.names &&
               (field.find("name") != std::string::npos || field == "id")) {
      sheet.names = i;
    }
  }
  return sheet;
}

// The words' column named by `column`: a header's name (in any case) or
// its number from 1; the names' column is another.
void pick_column(SheetColumns& sheet, const std::string& column,
                 std::string_view name) {
  std::optional<std::size_t> picked;
  if (!column.empty() &&
      column.find_first_not_of("0123456789") == std::string::npos &&
      column.size() < 6) {
    const std::size_t number = std::stoul(column);
    if (number >= 1 && number <= sheet.header.size()) picked = number - 1;
  }
  for (std::size_t i = 0; i < sheet.header.size() && !picked; ++i) {
    if (lower_case(sheet.header[i]) == lower_case(column)) picked = i;
  }
  if (!picked) {
    std::string header;
    for (const std::string& field : sheet.header) {
      header += (header.empty() ? "" : ", ") + field;
    }
    throw WordListError(std::string(name) + ": no column " + shown(column) +
                        " in the header (" + printable(header) + ")");
  }
  sheet.words = picked;
  if (sheet.names == picked) sheet.names.reset();
}

// Builds the list line by line: each word read as its look says (or as the
// reading asked), the list's kind and size kept as they become known. "0"
// and "1" read alike either way and decide nothing.
class ListBuilder {
 public:
  ListBuilder(std::string_view name, std::optional<int32_t> size,
              WordReading reading)
      : name_(name), size_(size), reading_(reading) {}

  void add(std::string_view word, int64_t line, std::string_view name) {
    word_name_ = name;
    switch (reading_) {
      case WordReading::binary:
        return add_binary(word, line);
      case WordReading::number:
        return add_number(word, line);
      case WordReading::by_look:
        break;
    }
    if (word == "0" || word == "1") {
      if (!first_number_) note_length(word, line);
      return push(word == "1" ? 1 : 0, line);
    }
    if (is_binary_string(word)) {
      if (!first_binary_) first_binary_ = Seen{line, std::string(word)};
      check_one_kind();
      return add_binary(word, line);
    }
    const uint64_t value = number_of(word, name_, line);
    if (!first_number_) first_number_ = Seen{line, std::string(word)};
    check_one_kind();
    add_number_value(word, value, line);
  }

  WordList finish() {
    if (list_.words.empty()) {
      throw EmptyWordList(name_);
    }
    if (first_number_ || reading_ == WordReading::number) {
      const uint64_t largest =
          *std::max_element(list_.words.begin(), list_.words.end());
      list_.size = size_.value_or(
          std::max(1, static_cast<int32_t>(std::bit_width(largest))));
    } else {
      list_.size = size_.value_or(binary_length_);
    }
    return std::move(list_);
  }

 private:
  struct Seen {
    int64_t line;
    std::string word;
  };

  static std::string digits_text(std::size_t count) {
    return std::to_string(count) +
           (count == 1 ? " binary digit" : " binary digits");
  }

  // Binary words fill the size, shorter ones padded, or without a size are
  // all of one length.
  void note_length(std::string_view word, int64_t line) {
    if (word.size() > 64) {
      throw WordListError(where(name_, line) +
                          "words of more than 64 bits are not supported");
    }
    const auto length = static_cast<int32_t>(word.size());
    if (size_ && length > *size_) {
      throw WordListError(where(name_, line) + shown(word) + " has " +
                          digits_text(word.size()) + ", more than the size " +
                          std::to_string(*size_));
    }
    if (!size_ && binary_length_ != 0 && length != binary_length_) {
      throw WordListError(where(name_, line) + shown(word) + " has " +
                              digits_text(word.size()) +
                              ", the words before it " +
                              std::to_string(binary_length_),
                          WordListError::Fix::size);
    }
    binary_length_ = length;
  }

  void add_binary(std::string_view word, int64_t line) {
    if (!is_binary_string(word)) {
      throw WordListError(where(name_, line) +
                          "not a word of 0s and 1s: " + shown(word));
    }
    note_length(word, line);
    uint64_t value = 0;
    for (const char digit : word) value = value << 1 | (digit == '1' ? 1 : 0);
    push(value, line);
  }

  void add_number(std::string_view word, int64_t line) {
    add_number_value(word, number_of(word, name_, line), line);
  }

  void add_number_value(std::string_view word, uint64_t value, int64_t line) {
    if (size_ && *size_ < 64 && value >> *size_ != 0) {
      throw WordListError(where(name_, line) + shown(word) +
                          " does not fit in " + std::to_string(*size_) +
                          " bits");
    }
    push(value, line);
  }

  // Read by their look, 0s and 1s and other numbers do not mix: "101"
  // would be five beside "0110", one hundred and one beside "12".
  void check_one_kind() const {
    if (!first_binary_ || !first_number_) return;
    throw WordListError(
        std::string(name_) + ": line " + std::to_string(first_binary_->line) +
            " (" + shown(first_binary_->word) + ") is 0s and 1s, line " +
            std::to_string(first_number_->line) + " (" +
            shown(first_number_->word) + ") a number",
        WordListError::Fix::reading);
  }

  void push(uint64_t value, int64_t line) {
    list_.add(value, line, word_name_);
  }

  std::string_view name_;
  std::optional<int32_t> size_;
  WordReading reading_;
  WordList list_;
  int32_t binary_length_ = 0;
  std::optional<Seen> first_binary_;
  std::optional<Seen> first_number_;
  std::string_view word_name_;  // the name of the word being added
};

// The tool's own answers read back: a JSON answer's members (and names),
// a text answer's member lines ("WORD VALUE" and the name, if any).

// An answer in JSON is one object; this much of it at most.
constexpr std::size_t longest_json_answer = std::size_t{1} << 28;

// The values of the array named `key` ("members": [...]) of a JSON answer:
// strings unescaped, numbers as written; nothing where there is none.
std::optional<std::vector<std::string>> json_array(std::string_view json,
                                                   std::string_view key,
                                                   std::string_view name) {
  std::string quoted_key(1, '"');
  quoted_key.append(key).push_back('"');
  std::size_t at = json.find(quoted_key);
  if (at == std::string_view::npos) return std::nullopt;
  const auto fail = [&](const std::string& problem) {
    return WordListError(std::string(name) + ": " + problem + " in the " +
                         std::string(key) + " of a JSON answer");
  };
  const auto skip_blanks = [&] {
    while (at < json.size() && (is_blank(json[at]) || json[at] == '\n')) {
      ++at;
    }
  };
  at += quoted_key.size();
  skip_blanks();
  if (at >= json.size() || json[at] != ':') throw fail("no ':'");
  ++at;
  skip_blanks();
  if (at >= json.size() || json[at] != '[') throw fail("no array");
  ++at;
  std::vector<std::string> values;
  for (skip_blanks(); at < json.size() && json[at] != ']'; skip_blanks()) {
    std::string value;
    if (json[at] == '"') {
      for (++at; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] != '\\') {
          value.push_back(json[at]);
          continue;
        }
        if (++at >= json.size()) break;
        const char escaped = json[at];
        if (escaped == 'u' && at + 4 < json.size()) {
          const std::string_view hex = json.substr(at + 1, 4);
          int code = 0;
          const auto read =
              std::from_chars(hex.data(), hex.data() + 4, code, 16);
          if (read.ptr != hex.data() + 4) throw fail("a broken escape");
          if (code > 0x7f) throw fail("a character past ASCII");
          value.push_back(static_cast<char>(code));
          at += 4;
        } else {
          const std::string_view from = "\"\\/bfnrt";
          const std::string_view to = "\"\\/\b\f\n\r\t";
          const std::size_t which = from.find(escaped);
          if (which == std::string_view::npos) throw fail("a broken escape");
          value.push_back(to[which]);
        }
      }
      if (at >= json.size()) throw fail("an unended string");
      ++at;
    } else {
      while (at < json.size() && json[at] != ',' && json[at] != ']' &&
             !is_blank(json[at]) && json[at] != '\n') {
        value.push_back(json[at++]);
      }
    }
    values.push_back(std::move(value));
    skip_blanks();
    if (at < json.size() && json[at] == ',') ++at;
  }
  if (at >= json.size()) throw fail("an unended array");
  return values;
}

// A JSON answer of this tool, from its first character: its members, each
// with its name where it has one, all on the answer's line.
void take_json_answer(std::streambuf& buffer, std::string_view name,
                      const std::function<void(const ListedWord&)>& take) {
  std::string json;
  for (int c = next_char(buffer, name); c != std::char_traits<char>::eof();
       c = next_char(buffer, name)) {
    if (json.size() == longest_json_answer) {
      throw WordListError(std::string(name) + ": a JSON answer longer than " +
                          std::to_string(longest_json_answer) + " bytes");
    }
    json.push_back(static_cast<char>(c));
  }
  const auto members = json_array(json, "members", name);
  if (!members) {
    throw WordListError(std::string(name) +
                        ": a JSON object without \"members\"");
  }
  const std::vector<std::string> names =
      json_array(json, "names", name).value_or(std::vector<std::string>{});
  for (std::size_t i = 0; i < members->size(); ++i) {
    take({(*members)[i], 1, i < names.size() ? names[i] : std::string_view()});
  }
}

// A member's line of a text answer: its word, its number, then its name
// where it has one.
std::optional<ListedWord> answer_member(std::string_view line, int64_t number) {
  const std::size_t space = line.find(' ');
  if (space == 0 || space == std::string_view::npos) return std::nullopt;
  const std::size_t value_end = line.find(' ', space + 1);
  const std::string_view value = line.substr(
      space + 1, value_end == std::string_view::npos ? std::string_view::npos
                                                     : value_end - space - 1);
  if (value.empty() ||
      value.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return ListedWord{line.substr(0, space), number,
                    value_end == std::string_view::npos
                        ? std::string_view()
                        : line.substr(value_end + 1)};
}

// The first line of every text answer of a code.
constexpr std::string_view text_answer_start = "codeword size ";
// The line after its members ("actual minimum distance: 3", or "actual
// minimum edit distance: 3").
constexpr std::string_view text_answer_end = "actual minimum ";

}  // namespace

int64_t WordList::line_of(std::size_t index) const {
  const auto run = std::upper_bound(
      runs_.begin(), runs_.end(), index,
      [](std::size_t i, const LineRun& r) { return i < r.index; });
  if (run == runs_.begin()) return static_cast<int64_t>(index) + 1;
  return std::prev(run)->line +
         static_cast<int64_t>(index - std::prev(run)->index);
}

void WordList::add(uint64_t word, int64_t line, std::string_view name) {
  const std::size_t index = words.size();
  words.push_back(word);
  if (line_of(index) != line) runs_.push_back({index, line});
  if (!name.empty() || !names.empty()) {
    names.resize(index);
    names.emplace_back(name);
  }
}

std::string binary_text(uint64_t word, int32_t size) {
  std::string digits;
  for (int32_t k = size - 1; k >= 0; --k) {
    digits.push_back(((word >> k) & 1) != 0 ? '1' : '0');
  }
  return digits;
}

void for_each_list_word(
    std::istream& in, std::string_view name,
    const std::function<void(const ListedWord&)>& take, bool fasta_records,
    const std::function<bool(std::string_view)>& looks_like_word,
    const std::optional<std::string>& column) {
  std::streambuf& buffer = *in.rdbuf();
  std::string text;
  // Within a FASTA record: its name and parts so far, and the line of its
  // first part.
  bool in_record = false;
  std::string record_name;
  std::string record;
  int64_t record_line = 0;
  const auto end_record = [&] {
    if (!record.empty()) take({record, record_line, record_name});
    record.clear();
    in_record = false;
  };
  bool first_content = true;
  std::optional<SheetColumns> sheet;
  if (next_char(buffer, name, true) == '{') {
    return take_json_answer(buffer, name, take);
  }
  // Within a text answer: the lines that may be its members, kept until the
  // line after them says so.
  bool text_answer = false;
  std::vector<std::tuple<std::string, int64_t, std::string>> members;
  for (int64_t number = 1; read_line(buffer, text, name, number); ++number) {
    std::string_view line = text;
    if (number == 1 &&
        line.substr(0, byte_order_mark.size()) == byte_order_mark) {
      line.remove_prefix(byte_order_mark.size());
    }
    const bool blank = std::all_of(line.begin(), line.end(), is_blank);
    if (first_content &&
        line.substr(0, text_answer_start.size()) == text_answer_start) {
      first_content = false;
      text_answer = true;
      continue;
    }
    if (text_answer) {
      if (line.substr(0, text_answer_end.size()) == text_answer_end) break;
      if (const auto member = answer_member(line, number)) {
        members.emplace_back(member->word, number, member->name);
      } else {
        members.clear();
      }
      continue;
    }
    if (first_content && !blank) {
      first_content = false;
      if (line.find_first_of(",\t") != std::string_view::npos &&
          line.front() != '>') {
        sheet = sheet_columns(line);
        if (column) pick_column(*sheet, *column, name);
        continue;
      }
    }
    if (sheet) {
      if (blank) continue;
      const std::vector<std::string> fields = fields_of(line, sheet->delimiter);
      if (!sheet->words) {
        for (std::size_t i = 0; i < fields.size() && !sheet->words; ++i) {
          if (i != sheet->names && !fields[i].empty() &&
              (!looks_like_word || looks_like_word(fields[i]))) {
            sheet->words = i;
          }
        }
        if (!sheet->words) {
          throw WordListError(where(name, number) +
                              "no column of words in this row");
        }
      }
      if (*sheet->words >= fields.size() || fields[*sheet->words].empty()) {
        throw WordListError(where(name, number) + "no word in the column " +
                            shown(sheet->header[*sheet->words]));
      }
      const std::string_view word = fields[*sheet->words];
      if (std::any_of(word.begin(), word.end(), is_blank)) {
        throw WordListError(where(name, number) + "one word per field, found " +
                            shown(word));
      }
      take({word, number,
            sheet->names && *sheet->names < fields.size()
                ? std::string_view(fields[*sheet->names])
                : std::string_view()});
      continue;
    }
    if (fasta_records && !line.empty() && line.front() == '>') {
      end_record();
      in_record = true;
      record_name = trimmed(line.substr(1));
      continue;
    }
    const auto word = word_of(line, name, number);
    if (!word) continue;
    if (!in_record) {
      take({*word, number, {}});
      continue;
    }
    if (record.empty()) record_line = number;
    if (record.size() + word->size() > longest_word_line) {
      throw WordListError(where(name, record_line) + "record longer than " +
                          std::to_string(longest_word_line) + " letters");
    }
    record.append(*word);
  }
  end_record();
  for (const auto& [word, number, member_name] : members) {
    take({word, number, member_name});
  }
  if (column && !sheet) {
    throw WordListError(std::string(name) + ": no header to find the column " +
                        shown(*column) +
                        " in (a sheet's first line names its columns)");
  }
}

WordList read_word_list(std::istream& in, std::string_view name,
                        std::optional<int32_t> size, WordReading reading,
                        const std::optional<std::string>& column) {
  ListBuilder builder(name, size, reading);
  for_each_list_word(
      in, name,
      [&](const ListedWord& listed) {
        builder.add(listed.word, listed.line, listed.name);
      },
      false,
      [](std::string_view field) {
        return read_magnitude(field).reading !=
               Magnitude::Reading::not_a_number;
      },
      column);
  return builder.finish();
}
