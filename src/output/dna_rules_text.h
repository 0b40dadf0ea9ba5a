#pragma once

// DNA's motif rules as the answers say them, after the other rules.

#include <string>

#include "library/words/dna_rules.h"

// ", no GGC or GAATTC on either strand, flanks ACAC and GTGT" ("" without
// motifs).
inline std::string motif_rules_text(const DnaRules& dna) {
  if (dna.avoid.empty()) return "";
  std::string text = ", no ";
  for (std::size_t i = 0; i < dna.avoid.size(); ++i) {
    if (i > 0) text += i + 1 == dna.avoid.size() ? " or " : ", ";
    text += dna.avoid[i];
  }
  text += " on either strand";
  if (!dna.left_flank.empty() || !dna.right_flank.empty()) {
    text += ", flanks " + (dna.left_flank.empty() ? "-" : dna.left_flank) +
            " and " + (dna.right_flank.empty() ? "-" : dna.right_flank);
  }
  return text;
}
