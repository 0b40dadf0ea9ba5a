/*
 * Checks how an engine is chosen from two texts, and the parts that choice rests on: the CPU's
 * features, the kernel builds, the usable cores and the bit helpers. Settings are passed as
 * arguments, with null for an unset one, so no test has to change the environment. Expectations
 * about paths are drawn from runnable_isas(), which lets the same tests hold on CPUs with
 * different extensions. The tests share no state, and the one that narrows the CPU affinity does
 * so on a thread of its own.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <bit>
#include <string>
#include <thread>
#include <vector>

#include "engine/cpu_features.h"
#include "engine/kernels/kernel_set.h"
#include "engine/word_bits.h"

namespace {

// Returns the reason for a refusal, or "accepted", so that a setting wrongly taken shows up as a
// readable mismatch. Only EngineError is caught; another exception type fails the test.
std::string error_of(const char* isa, const char* threads) {
  try {
    engine_from_settings(isa, threads);
  } catch (const EngineError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(EngineSettings, UnsetMeansTheFastestPathOnEveryUsableCore) {
  const Engine engine = engine_from_settings(nullptr, nullptr);
  // The list starts with baseline and ends with the fastest path, so its order decides the
  // default.
  EXPECT_EQ(engine.isa, runnable_isas().back());
  EXPECT_EQ(engine.workers, usable_cores());
}

TEST(EngineSettings, EveryRunnablePathAndWorkerCountIsTaken) {
  for (Isa isa : runnable_isas()) {
    const std::string name(isa_name(isa));
    const Engine engine = engine_from_settings(name.c_str(), "3");
    EXPECT_EQ(engine.isa, isa);
    EXPECT_EQ(engine.workers, 3);
  }
  EXPECT_EQ(engine_from_settings(nullptr, "1").workers, 1);
  // Both ends of the range are accepted, 1 and 1024; the refusals below include their neighbours 0
  // and 1025.
  EXPECT_EQ(engine_from_settings(nullptr, "1024").workers, 1024);
}

// Path names are matched by case, and an empty text counts as a bad value, not as an unset one.
TEST(EngineSettings, BadValuesAreRefusedWithTheirReason) {
  EXPECT_EQ(error_of("sse9", nullptr),
            "HAMMING_ISA='sse9' is not a path: baseline, avx2 or avx512");
  EXPECT_EQ(error_of("AVX2", nullptr),
            "HAMMING_ISA='AVX2' is not a path: baseline, avx2 or avx512");
  EXPECT_EQ(error_of("", nullptr),
            "HAMMING_ISA='' is not a path: baseline, avx2 or avx512");
  // "2x" and " 2" are here because a lenient number parser would read 2 from both; the last value
  // does not fit 32 bits.
  for (const char* threads :
       {"0", "-1", "", "two", "2x", " 2", "1025", "99999999999"}) {
    EXPECT_EQ(error_of(nullptr, threads),
              "HAMMING_THREADS='" + std::string(threads) +
                  "' is not a number of workers from 1 to 1024");
  }
}

// On a CPU without a path's extensions (an AVX2 laptop asked for avx512,
// any ARM machine asked for avx2) the path is refused, never run.
TEST(EngineSettings, PathsThisCpuCannotRunAreRefused) {
  const std::vector<Isa> runnable = runnable_isas();
  EXPECT_EQ(runnable.front(), Isa::baseline);
  for (Isa isa : {Isa::avx2, Isa::avx512}) {
    // A path this CPU does run has no refusal to check, so on a CPU with both extensions the loop
    // body checks nothing.
    if (std::find(runnable.begin(), runnable.end(), isa) != runnable.end()) {
      continue;
    }
    const std::string name(isa_name(isa));
    // Finding the text at position 0 means the message starts with it. Here the name stands
    // without quotes, unlike in the message for an unknown path.
    EXPECT_EQ(error_of(name.c_str(), nullptr).rfind("HAMMING_ISA=" + name, 0),
              0u);
    // An Engine can also be filled in directly, without the settings, so the kernel lookup has to
    // refuse the path too.
    EXPECT_THROW(kernels_for(isa), EngineError);
  }
}

// Each build asks the CPU for what its compiler flags really enabled: the
// AVX-512 build uses more than AVX512F.
TEST(KernelBuilds, RequireEveryExtensionTheyWereCompiledWith) {
  // Only the description of each build is read and no kernel is called, so the AVX-512 build can
  // be examined on a CPU that cannot run it.
  const KernelSet& baseline_kernels = *kernel_build_of(Isa::baseline);
#if defined(HAMMING_X86_KERNELS)
  const KernelSet& avx2_kernels = *kernel_build_of(Isa::avx2);
  const KernelSet& avx512_kernels = *kernel_build_of(Isa::avx512);
  const auto has = [](const KernelSet& kernels, CpuFeature feature) {
    return (kernels.required_features & feature_bit(feature)) != 0;
  };
  for (CpuFeature f : {CpuFeature::avx2, CpuFeature::bmi2, CpuFeature::popcnt,
                       CpuFeature::lzcnt}) {
    EXPECT_TRUE(has(avx2_kernels, f)) << feature_names(feature_bit(f));
    EXPECT_TRUE(has(avx512_kernels, f)) << feature_names(feature_bit(f));
  }
  for (CpuFeature f : {CpuFeature::avx512f, CpuFeature::avx512dq,
                       CpuFeature::avx512bw, CpuFeature::avx512vl}) {
    EXPECT_TRUE(has(avx512_kernels, f)) << feature_names(feature_bit(f));
    // An AVX-512 requirement here would shut the AVX2 path out of CPUs that have only AVX2.
    EXPECT_FALSE(has(avx2_kernels, f)) << feature_names(feature_bit(f));
  }
  EXPECT_FALSE(has(baseline_kernels, CpuFeature::avx));
  EXPECT_EQ(avx2_kernels.seeds_per_group, 256);
  // The AVX-512 path's dilation is the AVX2 build's.
  EXPECT_EQ(avx512_kernels.seeds_per_group, 256);
  // The two entries must be the very same function, which is why both paths also need the same
  // group size.
  EXPECT_EQ(avx512_kernels.count_dilation_groups,
            avx2_kernels.count_dilation_groups);
  EXPECT_NE(avx512_kernels.count_scan_groups, avx2_kernels.count_scan_groups);
#endif
  EXPECT_EQ(baseline_kernels.seeds_per_group, 128);
}

TEST(FeatureNames, ListsTheSetInOrder) {
  EXPECT_EQ(feature_names(0), "");
  // The features are combined in the opposite order to the expected text, so the order must come
  // from the list and not from the caller.
  EXPECT_EQ(feature_names(feature_bit(CpuFeature::avx512vl) |
                          feature_bit(CpuFeature::sse4_1)),
            "sse4.1 avx512vl");
}

// The default worker count follows the CPUs the process may run on.
TEST(UsableCores, FollowsTheCpuAffinity) {
  int32_t cores = 0;
  // On Linux, affinity belongs to a thread and pid 0 means the calling one, so pinning a separate
  // thread leaves the test's own thread with all its CPUs.
  std::thread pinned([&cores] {
    cpu_set_t one;
    CPU_ZERO(&one);
    sched_getaffinity(0, sizeof one, &one);
    // The first CPU allowed is looked up because CPU 0 may be outside the set the process was
    // given.
    int first = 0;
    while (!CPU_ISSET(first, &one)) ++first;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    // A failed assertion leaves only this lambda; cores then stays 0 and the check after the join
    // fails as well.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    cores = usable_cores();
  });
  pinned.join();
  EXPECT_EQ(cores, 1);
  EXPECT_GE(usable_cores(), 1);
}

// Words of one weight, walked and counted, against every word of the size
// and Pascal's triangle; the counts past 32 bits that sizes of long words
// reach.
TEST(WordBits, WordsOfOneWeightAscendAndCountAsPascalSays) {
  // Rows go up to 64, whose largest entry, 64 over 32, is about 1.8e18 and still fits a signed
  // 64-bit integer.
  std::vector<std::vector<int64_t>> pascal(65);
  for (int32_t n = 0; n <= 64; ++n) {
    // Filling the row with ones sets both of its ends; the loop replaces the inside, as in row 5,
    // where entry 2 is 4 + 6 = 10.
    pascal[n].assign(n + 1, 1);
    for (int32_t k = 1; k < n; ++k) {
      pascal[n][k] = pascal[n - 1][k - 1] + pascal[n - 1][k];
    }
    for (int32_t k = 0; k <= n; ++k) EXPECT_EQ(binomial(n, k), pascal[n][k]);
  }
  EXPECT_EQ(binomial(5, 6), 0);
  EXPECT_EQ(binomial(5, -1), 0);
  for (int32_t size = 0; size <= 12; ++size) {
    // The weights -1 and size + 1 belong to no word, so the walk must visit nothing.
    for (int32_t weight = -1; weight <= size + 1; ++weight) {
      std::vector<uint64_t> walked;
      // Returning false lets the walk go on; returning true ends it and becomes its result.
      each_word_of_weight(size, weight, [&](uint64_t word) {
        walked.push_back(word);
        return false;
      });
      std::vector<uint64_t> every;
      // Counting upwards makes this list ascending, so the comparison checks order too: size 4 and
      // weight 2 must give 3, 5, 6, 9, 10, 12.
      for (uint64_t word = 0; word < (uint64_t{1} << size); ++word) {
        if (std::popcount(word) == weight) every.push_back(word);
      }
      EXPECT_EQ(walked, every) << size << " " << weight;
    }
  }
  // There are 9880 such words, so a count of 5 shows that the walk stopped at once when told to.
  int seen = 0;
  EXPECT_TRUE(
      each_word_of_weight(40, 3, [&](uint64_t) { return ++seen == 5; }));
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(low_bits(0), 0U);
  // Shifting a 64-bit value by 64 is undefined in C++, so the full width is an edge of its own.
  EXPECT_EQ(low_bits(64), ~uint64_t{0});
}
}  // namespace
