// The one registry of output formats, and the texts that list formats (the
// usage text, the bash completion) checked against it, so that a format
// added to the registry cannot be missed there. (The page and Python read
// the registry itself.)
#include "output/formats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command/codes_command.h"

namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> names_of(AnswerKind kind) {
  std::vector<std::string> names;
  for (const std::string_view name : format_names(kind)) {
    names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(Formats, EachHasOneNameAnExtensionAndAKindItWrites) {
  std::set<std::string_view> names;
  std::set<std::string_view> extensions;
  for (const OutputFormat& format : output_formats()) {
    EXPECT_TRUE(names.insert(format.name).second) << format.name;
    EXPECT_TRUE(extensions.insert(format.extension).second) << format.name;
    EXPECT_TRUE(format.writes(AnswerKind::code) ||
                format.writes(AnswerKind::table) ||
                format.writes(AnswerKind::check))
        << format.name;
  }
  EXPECT_EQ(names_of(AnswerKind::code),
            (std::vector<std::string>{"text", "csv", "json", "c", "verilog",
                                      "systemverilog", "vhdl", "fasta"}));
  EXPECT_EQ(names_of(AnswerKind::table),
            (std::vector<std::string>{"text", "csv", "json", "markdown"}));
  EXPECT_EQ(names_of(AnswerKind::check),
            (std::vector<std::string>{"text", "json"}));
  EXPECT_EQ(format_named("markdown", AnswerKind::code), nullptr);
  EXPECT_EQ(format_named("vhdl", AnswerKind::code)->code, CodeFormat::vhdl);
}

// The completion offers each kind's formats in the registry's order.
TEST(Formats, TheCompletionOffersTheRegistrysFormats) {
  const std::string script = file_text(COMPLETION_SCRIPT);
  const std::map<std::string, AnswerKind> offers = {
      {R"re(--format\)\s*values="([^"]*)")re", AnswerKind::code},
      {R"re(--table\) values="([^"]*)")re", AnswerKind::table},
      {R"re(--check \| --check=\*\) values="([^"]*)")re", AnswerKind::check}};
  for (const auto& [pattern, kind] : offers) {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(script, found, std::regex(pattern)))
        << pattern;
    EXPECT_EQ(words_of(found[1]), names_of(kind)) << pattern;
  }
}

// The usage text names each kind's formats: every code format in its
// paragraph, and the tables' and checks' in a sentence.
TEST(Formats, TheUsageTextNamesTheRegistrysFormats) {
  std::ostringstream out;
  std::ostringstream err;
  const CommandSetup setup{{Isa::baseline, 1}, nullptr, err, 0};
  ASSERT_EQ(run_codes_command({"--help"}, out, err, setup), 0);
  const std::string help =
      std::regex_replace(out.str(), std::regex("\\s+"), " ");
  const auto listed = [](AnswerKind kind) {
    const std::vector<std::string> names = names_of(kind);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
      text += names[i];
    }
    return text;
  };
  EXPECT_NE(help.find("Tables take --format " + listed(AnswerKind::table)),
            std::string::npos);
  EXPECT_NE(help.find("--check takes " + listed(AnswerKind::check) + "."),
            std::string::npos);
  const std::size_t from = help.find("CODE FORMAT, for");
  const std::string paragraph =
      help.substr(from, help.find("--name NAME", from) - from);
  for (const std::string& name : names_of(AnswerKind::code)) {
    EXPECT_TRUE(std::regex_search(paragraph, std::regex("\\b" + name + "\\b")))
        << name;
  }
}

}  // namespace
