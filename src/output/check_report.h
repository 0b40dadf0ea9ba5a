#pragma once

// A word list's check written for people (text) or programs (JSON).

#include <ostream>

#include "library/checks/code_check.h"

enum class CheckFormat { text, json };

void write_check(const CodeCheck& check, CheckFormat format, std::ostream& out);
