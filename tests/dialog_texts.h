#pragma once

// The program's own texts, as the end-to-end tests expect them.

#include <string>

inline const std::string banner =
    "Error detecting code base on the principle of minimum Hamming distance\n"
    "*Assistance program\n";
inline const std::string ask_size = "Codeword size (3-16bits) ? : ";
inline const std::string ask_distance = "Minimum Hamming distance ? : ";
inline const std::string not_a_number = "Please type a whole number.\n";
inline const std::string size_out_of_range =
    "The codeword size must be 0 to 16 bits.\n";
// At end of input the program is waiting on the size question; it ends the
// line and stops.
inline const std::string goodbye = ask_size + "\n";

inline std::string report(const std::string& size, const std::string& distance,
                          const std::string& members, const std::string& seed) {
  return "\nComplete\ncodeword size :  " + size +
         "  Min distance : " + distance + "\nMaxMember size  : " + members +
         " Min codeword : " + seed + "\n";
}

inline std::string cycle(const std::string& size, const std::string& distance,
                         const std::string& members, const std::string& seed) {
  return ask_size + ask_distance + report(size, distance, members, seed);
}
