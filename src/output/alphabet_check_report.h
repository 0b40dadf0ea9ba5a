#pragma once

// A check of a list of words over an alphabet, written for people (text)
// or programs (JSON).

#include <ostream>

#include "library/checks/alphabet_check.h"
#include "output/check_report.h"

void write_alphabet_check(const AlphabetCheck& check, CheckFormat format,
                          std::ostream& out);

// False when a required distance is not kept.
bool keeps_required_distance(const AlphabetCheck& check);
