#pragma once

// A table of sweep results: aligned text, CSV (one row per cell), markdown
// or JSON (with each cell's code where the table holds them); a mark and a
// legend where a count reaches the best known size, and the best known
// range beside a cell below it.

#include <ostream>

#include "library/queries/results.h"

enum class TableFormat { text, csv, markdown, json };

void write_table(const CodeTable& table, TableFormat format, std::ostream& out);
