// Code generated for C, Verilog, SystemVerilog and VHDL, read by the real
// tools that would read it: compilers, simulators and synthesis.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codes_program.h"
#include "run_program.h"

namespace {

// A scratch folder for generated files, removed with its contents.
class Scratch {
 public:
  Scratch() {
    std::string pattern = testing::TempDir() + "hamming-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Scratch() {
    ProgramOptions options;
    options.args = {"-rf", path_};
    options.host_tool = true;
    run_program("/bin/rm", options);
  }
  std::string file(const std::string& name, const std::string& text) const {
    std::string path = path_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs a tool of this machine, such as a compiler.
ProgramRun tool(const std::string& path, std::vector<std::string> args) {
  ProgramOptions options;
  options.host_tool = true;
  options.args = std::move(args);
  return run_program(path, options);
}

bool installed(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

std::string generated(const std::vector<std::string>& args) {
  const ProgramRun run = codes(args);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  return run.out;
}

// The parts one after the other.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text.append(part);
  return text;
}

// Codes at the edges, as arguments before --format: the usual, a single
// member, the smallest and largest sizes.
struct EdgeCode {
  std::vector<std::string> args;
  int32_t size;
  int32_t members;
};
const std::vector<EdgeCode> edge_codes = {
    {{"8", "3"}, 8, 17},
    {{"--words", "1", "3"}, 1, 1},
    {{"16", "9"}, 16, 6},
    {{"20", "19", "--seed", "5"}, 20, 2},
    {{"12", "5", "--best", "--effort", "0"}, 12, 32},
    {{"--words", "36", "7", "--best", "--effort", "0"}, 16, 36},
};

std::string generated_as(const EdgeCode& code, const std::string& format,
                         const std::string& name) {
  std::vector<std::string> args = code.args;
  for (const char* arg : {"--format", format.c_str(), "--name", name.c_str()}) {
    args.emplace_back(arg);
  }
  return generated(args);
}

void expect_clean(const ProgramRun& run, const std::string& what) {
  EXPECT_EQ(run.exit_status, 0) << what << ": " << run.err << run.out;
}

// C is a header: included twice by C99 and C++17 files that use it and
// that do not, under every warning as an error.
TEST(GeneratedCode, CIsAHeaderCleanAsCAndAsCpp) {
  const Scratch scratch;
  const std::vector<std::tuple<std::string, std::string, std::string>>
      compilers = {{"/usr/bin/gcc", "-std=c99", "c"},
                   {"/usr/bin/g++", "-std=c++17", "cpp"},
                   {"/usr/bin/clang", "-std=c99", "c"},
                   {"/usr/bin/clang++", "-std=c++17", "cpp"}};
  for (const EdgeCode& code : edge_codes) {
    for (const std::string name : {"states", "INT8"}) {
      scratch.file("code.h", generated_as(code, "c", name));
      const std::string use =
          joined({"(int)", name, "[0] + ", name, "_length"});
      for (const auto& [compiler, standard, extension] : compilers) {
        if (!installed(compiler)) continue;
        std::vector<std::string> args = {standard,       "-Wall",
                                         "-Wextra",      "-Wpedantic",
                                         "-Werror",      "-pedantic-errors",
                                         "-fsyntax-only"};
        for (const std::string& body : {std::string("0"), use}) {
          args.push_back(
              scratch.file((body == "0" ? "unused." : "used.") + extension,
                           "#include \"code.h\"\n#include \"code.h\"\n"
                           "int main(void) { return " +
                               body + " > 1000000 ? 1 : 0; }\n"));
        }
        expect_clean(tool(compiler, args),
                     joined({compiler, " ", code.args[0], " ", name}));
      }
    }
  }
}

// Verilog is module-body text: localparams pasted into a module.
TEST(GeneratedCode, VerilogCompilesWithIcarus) {
  if (!installed("/usr/bin/iverilog")) GTEST_SKIP() << "iverilog is missing";
  const Scratch scratch;
  for (const EdgeCode& code : edge_codes) {
    const std::string module = scratch.file(
        "fsm.v", "module fsm;\n" + generated_as(code, "verilog", "st") +
                     "initial if (st_count != " + std::to_string(code.members) +
                     ") $finish(1);\n" + "endmodule\n");
    const ProgramRun compiled = tool(
        "/usr/bin/iverilog", {"-Wall", "-o", scratch.path() + "/fsm", module});
    expect_clean(compiled, code.args[0]);
    EXPECT_EQ(compiled.err, "");
  }
}

// A module that reads the package's enum, a member and the count (the
// count), by scope or by import.
std::string package_user(const EdgeCode& code, bool by_import) {
  const std::string scope = by_import ? "" : "state_pkg::";
  std::string text = "module fsm";
  if (by_import) text += "\n  import state_pkg::*;\n";
  text += " (output logic [" + std::to_string(code.size - 1) + ":0] word);\n";
  text += "  " + scope + "state_e current;\n  assign current = " + scope +
          "state_0;\n  assign word = current;\n";
  return text + "  initial if (" + scope +
         "state_count != " + std::to_string(code.members) +
         ") $finish;\nendmodule\n";
}

// SystemVerilog is a package with the members as an enum type, read by
// Verilator's lint, Yosys and Icarus Verilog.
TEST(GeneratedCode, SystemVerilogPassesVerilatorYosysAndIcarus) {
  const Scratch scratch;
  for (const EdgeCode& code : edge_codes) {
    const std::string package = scratch.file(
        "state_pkg.sv", generated_as(code, "systemverilog", "state"));
    const std::string scoped =
        scratch.file("fsm.sv", package_user(code, false));
    const std::string imported =
        scratch.file("fsm_import.sv", package_user(code, true));
    if (installed("/usr/bin/verilator")) {
      expect_clean(
          tool("/usr/bin/verilator", {"--lint-only", "-Wall", package, scoped}),
          "verilator " + code.args[0]);
    }
    if (installed("/usr/bin/yosys")) {
      expect_clean(tool("/usr/bin/yosys",
                        {"-q", "-p",
                         joined({"read_verilog -sv ", package, " ", scoped,
                                 "; hierarchy -top fsm; proc"})}),
                   "yosys " + code.args[0]);
    }
    if (installed("/usr/bin/iverilog")) {
      expect_clean(tool("/usr/bin/iverilog",
                        {"-g2012", "-Wall", "-o", scratch.path() + "/fsm",
                         package, imported}),
                   "iverilog " + code.args[0]);
    }
  }
}

TEST(GeneratedCode, VhdlAnalysesWithGhdl) {
  if (!installed("/usr/bin/ghdl")) GTEST_SKIP() << "ghdl is missing";
  const Scratch scratch;
  for (const EdgeCode& code : edge_codes) {
    const std::string package =
        scratch.file("states.vhd", generated_as(code, "vhdl", "states"));
    const ProgramRun analysed =
        tool("/usr/bin/ghdl",
             {"-a", "--std=08", "--workdir=" + scratch.path(), package});
    expect_clean(analysed, code.args[0]);
    EXPECT_EQ(analysed.err, "");
  }
}

// Words named by --names, and the spares after them, are constants each
// tool reads by name.
TEST(GeneratedCode, NamedWordsAndSparesAreReadByName) {
  const Scratch scratch;
  const std::vector<std::string> named = {"--words",       "3",       "3",
                                          "--size",        "6",       "--names",
                                          "IDLE,RUN,STOP", "--spares"};
  const auto as = [&](const std::string& format) {
    std::vector<std::string> args = named;
    args.insert(args.end(), {"--format", format, "--name", "state"});
    return generated(args);
  };
  for (const char* compiler : {"/usr/bin/gcc", "/usr/bin/clang"}) {
    if (!installed(compiler)) continue;
    scratch.file("state.h", as("c"));
    expect_clean(
        tool(compiler,
             {"-std=c99", "-Wall", "-Wextra", "-Werror", "-fsyntax-only",
              scratch.file("use.c",
                           "#include \"state.h\"\nint main(void) { return "
                           "IDLE + RUN + STOP + spare_1 + state[0] + "
                           "state_length > 1000 ? 1 : 0; }\n")}),
        compiler);
  }
  if (installed("/usr/bin/iverilog")) {
    const std::string module = scratch.file(
        "named.v", "module named;\n" + as("verilog") +
                       "initial if (RUN != 6'b000111 || state_count != 8 || "
                       "spare_5 == IDLE) $finish(1);\nendmodule\n");
    expect_clean(tool("/usr/bin/iverilog",
                      {"-Wall", "-o", scratch.path() + "/named", module}),
                 "iverilog");
    const std::string package =
        scratch.file("state_pkg.sv", as("systemverilog"));
    const std::string user = scratch.file(
        "user.sv",
        "module user (output logic [5:0] word);\n  import state_pkg::*;\n"
        "  state_e now;\n  assign now = STOP;\n  assign word = now;\n"
        "endmodule\n");
    // (Icarus reads a package's names by import, as the tests above.)
    expect_clean(
        tool("/usr/bin/iverilog", {"-g2012", "-Wall", "-o",
                                   scratch.path() + "/user", package, user}),
        "iverilog -g2012");
  }
  if (installed("/usr/bin/ghdl")) {
    const std::string package = scratch.file("state.vhd", as("vhdl"));
    const std::string user = scratch.file(
        "user.vhd",
        "library ieee;\nuse ieee.std_logic_1164.all;\nuse work.state_pkg.all;"
        "\nentity user is port (word : out std_logic_vector(5 downto 0));\n"
        "end entity user;\narchitecture plain of user is\nbegin\n"
        "  word <= RUN or spare_2;\nend architecture plain;\n");
    expect_clean(
        tool("/usr/bin/ghdl",
             {"-a", "--std=08", "--workdir=" + scratch.path(), package, user}),
        "ghdl");
  }
}

// Names that would break the code they name are refused, each with why.
TEST(GeneratedCode, RefusesNamesThatBreakTheCode) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"module", "is a keyword of C, Verilog or VHDL"},
      {"typeof", "is a keyword of C, Verilog or VHDL"},
      {"logic", "is a keyword of C, Verilog or VHDL"},
      {"uint8_t", "is a name of <stdint.h>, which the C code includes"},
      {"int_fast16_t", "is a name of <stdint.h>, which the C code includes"},
      {"INT8_MAX", "is a name of <stdint.h>, which the C code includes"},
      {"SIZE_MAX", "is a name of <stdint.h>, which the C code includes"},
      {"UINT64_C", "is a name of <stdint.h>, which the C code includes"},
      {"intptr_t", "is a name of <stdint.h>, which the C code includes"},
      {"_x",
       "must be a letter, then letters, digits and single underscores, "
       "not ending in one (64 at most)"},
      {"a__b",
       "must be a letter, then letters, digits and single "
       "underscores, not ending in one (64 at most)"},
  };
  for (const auto& [name, why] : names) {
    const ProgramRun run = codes({"8", "3", "--format", "c", "--name", name});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err,
              joined({"hamming-codes: --name ", why, ": '", name, "'\n"}));
  }
  // A name is quoted cut short: a message stays one short line.
  const ProgramRun long_name =
      codes({"8", "3", "--name", std::string(100000, 'x')});
  EXPECT_EQ(long_name.err,
            "hamming-codes: --name must be a letter, then "
            "letters, digits and single underscores, not "
            "ending in one (64 at most): '" +
                std::string(57, 'x') + "...'\n");
}

}  // namespace
