#include "library/constructions/linear_alphabet_codes.h"

#include <algorithm>
#include <bit>
#include <random>
#include <utility>

namespace {

using Column = std::vector<int32_t>;  // digits mod p

struct Field {
  int32_t prime;       // p
  int32_t per_symbol;  // k columns a symbol

  int32_t inverse(int32_t value) const {
    // value^(p - 2) mod p (Fermat)
    int32_t result = 1;
    for (int32_t i = 0; i < prime - 2; ++i) result = result * value % prime;
    return result;
  }
};

bool is_prime(int32_t value) {
  if (value < 2) return false;
  for (int32_t factor = 2; factor * factor <= value; ++factor) {
    if (value % factor == 0) return false;
  }
  return true;
}

std::optional<Field> field_of(int32_t symbols) {
  if (symbols >= 2 && std::has_single_bit(static_cast<uint32_t>(symbols))) {
    return Field{2, std::countr_zero(static_cast<uint32_t>(symbols))};
  }
  if (is_prime(symbols)) return Field{symbols, 1};
  return std::nullopt;
}

// Row-reduces `rows` (each a vector over GF(p)) in place; returns the pivot
// column of each remaining row, the rows beyond the rank dropped.
std::vector<std::size_t> row_reduce(std::vector<Column>& rows,
                                    const Field& field) {
  const int32_t p = field.prime;
  std::vector<std::size_t> pivots;
  const std::size_t width = rows.empty() ? 0 : rows.front().size();
  std::size_t rank = 0;
  for (std::size_t column = 0; column < width && rank < rows.size(); ++column) {
    std::size_t found = rank;
    while (found < rows.size() && rows[found][column] == 0) ++found;
    if (found == rows.size()) continue;
    std::swap(rows[rank], rows[found]);
    const int32_t scale = field.inverse(rows[rank][column]);
    for (int32_t& digit : rows[rank]) digit = digit * scale % p;
    for (std::size_t other = 0; other < rows.size(); ++other) {
      const int32_t factor = rows[other][column];
      if (other == rank || factor == 0) continue;
      for (std::size_t i = 0; i < width; ++i) {
        rows[other][i] =
            ((rows[other][i] - factor * rows[rank][i]) % p + p) % p;
      }
    }
    pivots.push_back(column);
    ++rank;
  }
  rows.resize(rank);
  return pivots;
}

bool independent(std::vector<Column> columns, const Field& field) {
  const std::size_t count = columns.size();
  return row_reduce(columns, field).size() == count;
}

// Whether the new block keeps every `most` blocks independent: with every
// set of up to most - 1 earlier blocks.
bool fits(const std::vector<std::vector<Column>>& blocks,
          const std::vector<Column>& candidate, int32_t most,
          const Field& field) {
  std::vector<std::size_t> chosen;
  std::vector<Column> columns;
  // Every subset of earlier blocks of up to most - 1, by recursion.
  const auto subsets = [&](const auto& self, std::size_t from) -> bool {
    columns = candidate;
    for (const std::size_t block : chosen) {
      columns.insert(columns.end(), blocks[block].begin(), blocks[block].end());
    }
    if (!independent(columns, field)) return false;
    if (static_cast<int32_t>(chosen.size()) + 1 == most) return true;
    for (std::size_t next = from; next < blocks.size(); ++next) {
      chosen.push_back(next);
      if (!self(self, next + 1)) return false;
      chosen.pop_back();
    }
    return true;
  };
  return subsets(subsets, 0);
}

// Blocks of columns in GF(p)^checks for every symbol, every distance - 1 of
// them independent, chosen at random; nothing where a block found no place.
std::optional<std::vector<Column>> parity_columns(
    const Field& field, int32_t length, int32_t distance, int32_t checks,
    std::mt19937_64& random, int32_t attempts) {
  std::vector<std::vector<Column>> blocks;
  while (static_cast<int32_t>(blocks.size()) < length) {
    bool placed = false;
    for (int32_t attempt = 0; attempt < attempts && !placed; ++attempt) {
      std::vector<Column> candidate(static_cast<std::size_t>(field.per_symbol),
                                    Column(static_cast<std::size_t>(checks)));
      for (Column& column : candidate) {
        for (int32_t& digit : column) {
          digit = static_cast<int32_t>(random() %
                                       static_cast<uint64_t>(field.prime));
        }
      }
      if (fits(blocks, candidate, distance - 1, field)) {
        blocks.push_back(std::move(candidate));
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  std::vector<Column> columns;
  for (const auto& block : blocks) {
    columns.insert(columns.end(), block.begin(), block.end());
  }
  return columns;
}

// The words the columns send to zero, as numbers in base p (column i the
// digit of p^(N - 1 - i)), ascending.
std::vector<int32_t> kernel_words(const std::vector<Column>& columns,
                                  const Field& field) {
  const int32_t p = field.prime;
  const std::size_t width = columns.size();
  const std::size_t height = columns.front().size();
  std::vector<Column> rows(height, Column(width));
  for (std::size_t i = 0; i < width; ++i) {
    for (std::size_t j = 0; j < height; ++j) rows[j][i] = columns[i][j];
  }
  const std::vector<std::size_t> pivots = row_reduce(rows, field);
  std::vector<Column> basis;
  for (std::size_t free = 0; free < width; ++free) {
    if (std::find(pivots.begin(), pivots.end(), free) != pivots.end()) {
      continue;
    }
    Column vector(width, 0);
    vector[free] = 1;
    for (std::size_t row = 0; row < pivots.size(); ++row) {
      vector[pivots[row]] = (p - rows[row][free]) % p;
    }
    basis.push_back(std::move(vector));
  }
  // Every combination, by an odometer over the coefficients: a coefficient
  // that steps (or wraps to 0) adds its basis vector once more.
  std::vector<int32_t> words;
  Column word(width, 0);
  Column coefficients(basis.size(), 0);
  while (true) {
    int32_t number = 0;
    for (const int32_t digit : word) number = number * p + digit;
    words.push_back(number);
    std::size_t carry = 0;
    for (; carry < basis.size(); ++carry) {
      for (std::size_t i = 0; i < width; ++i) {
        word[i] = (word[i] + basis[carry][i]) % p;
      }
      coefficients[carry] = (coefficients[carry] + 1) % p;
      if (coefficients[carry] != 0) break;
    }
    if (carry == basis.size()) break;
  }
  std::sort(words.begin(), words.end());
  return words;
}

}  // namespace

std::optional<LinearAlphabetCode> linear_alphabet_code(
    int32_t symbols, int32_t length, int32_t distance,
    const LinearCodeAim& aim) {
  const std::optional<Field> field = field_of(symbols);
  if (!field || distance < 2 || distance > length) return std::nullopt;
  const int32_t width = field->per_symbol * length;
  std::mt19937_64 random(aim.random_seed);
  // Measured: every cell of the tests' table found at once, the hexacode
  // and the ternary Golay code among them.
  constexpr int32_t restarts = 64;
  constexpr int32_t attempts = 200;
  // The fewest checks first: each one fewer multiplies the code by p.
  int64_t words = 1;  // p^(width - checks)
  for (int32_t i = field->per_symbol * (distance - 1); i < width; ++i) {
    words *= field->prime;
  }
  for (int32_t checks = field->per_symbol * (distance - 1);
       checks < width && words > aim.larger_than;
       ++checks, words /= field->prime) {
    if (words > aim.at_most) continue;
    for (int32_t restart = 0; restart < restarts; ++restart) {
      const auto columns =
          parity_columns(*field, length, distance, checks, random, attempts);
      if (!columns) continue;
      LinearAlphabetCode code{
          kernel_words(*columns, *field), field->prime, checks, {}};
      code.description =
          (field->per_symbol == 1
               ? "a code linear over GF(" + std::to_string(field->prime) + ")"
               : std::string("an additive code (linear over GF(2))")) +
          " of " + std::to_string(checks) + " parity checks";
      return code;
    }
  }
  return std::nullopt;
}
