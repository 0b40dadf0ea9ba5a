#pragma once

// The errors every part of the library raises, each a one-line message:
// what the front ends catch and say in their own words.

#include <optional>
#include <stdexcept>
#include <string>

// A question with no answer, such as K words no size holds; the message is
// one line.
struct NoAnswer : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A question asked wrongly, such as a size out of range or a negative
// weight; the message is one line.
struct QueryError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

enum class Field {
  size,           // a codeword size
  distances,      // a table's distances
  word_count,     // K, the words asked for
  weight,         // the number of ones of every word of a space
  excluded_word,  // a word no code holds
  start_word,     // a word every code begins with
  effort,         // the best method's seconds
  search_seed,    // the best method's random seed
  word_size,      // the bits of a checked list's words
  reading,        // how a checked list's words are read
  method,         // the best method, which grows no code from a seed
  balanced,       // K words chosen for even use of every bit
  alphabet,       // the symbols of words over an alphabet
  dna_rule,       // a rule for DNA, which needs the alphabet ACGT
  gc,             // the G and C letters of DNA words
  max_run,        // the longest run of one letter in DNA words
  alphabet_word,  // a word written in the alphabet's symbols
  motif,          // a motif no DNA word may hold
  flank,          // a sequence DNA words sit between
  names,          // the names of K words
  plate,          // the wells of a plate
};

// The library's own wording: "<subject> <rule>: <value>", or without the
// value where the rule says it all ("start word 99 does not fit in 24
// bits"). A front end that words it its own way puts its name for the
// field (and its spelling of the value) in place of the subject.
struct RuleError : QueryError {
  RuleError(Field field, std::string subject, std::string rule,
            std::optional<std::string> value = std::nullopt);
  Field field;
  std::string subject;
  std::string rule;
  std::optional<std::string> value;
};

// A code or a bound that fails its own check: a bug, never an answer.
struct BrokenCode : std::logic_error {
  using std::logic_error::logic_error;
};
