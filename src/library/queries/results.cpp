#include "library/queries/results.h"

void raise_known_to_code(FoundCode& code) {
  if (!code.known) return;
  const int32_t symbols =
      code.over_alphabet
          ? static_cast<int32_t>(code.over_alphabet->alphabet.size())
          : 2;
  code.known =
      known_beside_code(*code.known, code.code_size,
                        cell_name(code.params.size, code.params.distance,
                                  code.params.weight, symbols));
}
