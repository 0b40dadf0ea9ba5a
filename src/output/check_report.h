#pragma once

// A list's check, of bits or of letters, written for people (text) or
// programs (JSON).

#include <ostream>

#include "library/checks/list_check.h"

enum class CheckFormat { text, json };

void write_check(const CheckedList& checked, CheckFormat format,
                 std::ostream& out);
