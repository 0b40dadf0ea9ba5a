#pragma once

// A table of sweep results: aligned text, CSV (one row per cell) or
// markdown; a mark and a legend where a count reaches the best known size.

#include <ostream>

#include "library/queries/results.h"

enum class TableFormat { text, csv, markdown };

void write_table(const CodeTable& table, TableFormat format, std::ostream& out);
