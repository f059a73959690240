// Costs paid on every keystroke or log line: character counts, a password-style
// rule evaluated on a short text, and the shared ISO formatter in both directions.

#include <benchmark/benchmark.h>

#include "Platform/Text/Regex.h"
#include "Platform/Text/Text.h"
#include "Platform/Time/DateFormatter.h"

static void BM_CharacterCountMixedText(benchmark::State& state) {
    const std::string sample = "Ren\u00e9e O'Neil \U0001F44D\U0001F3FD caf\u00e9 e\u0301 \U0001F1E9\U0001F1EA";
    for (auto _ : state) benchmark::DoNotOptimize(platform::text::characterCount(sample));
}
BENCHMARK(BM_CharacterCountMixedText);

static void BM_RegexNumberOfMatchesShortText(benchmark::State& state) {
    const auto regex = std::get<platform::Regex>(platform::Regex::create(
        "^((?=.*[a-z])(?=.*[0-9])(?=.*[^A-Za-z0-9])|(?=.*[A-Z])(?=.*[0-9])(?=.*[^A-Za-z0-9])).{1,}$"));
    for (auto _ : state) benchmark::DoNotOptimize(regex.numberOfMatches("Secret#2024pass"));
}
BENCHMARK(BM_RegexNumberOfMatchesShortText);

static void BM_IsoFormatterRoundTrip(benchmark::State& state) {
    const platform::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ss.SSSZ", platform::Locale::posix(),
                                            platform::TimeZone::gmt());
    const auto date = platform::Date::fromTimeIntervalSince1970(1705320000.123);
    for (auto _ : state) benchmark::DoNotOptimize(formatter.date(formatter.string(date)));
}
BENCHMARK(BM_IsoFormatterRoundTrip);

// How long the main thread stalls, at most, on a pattern that backtracks
// without end: the matcher's time limit decides it.
static void BM_RegexRunawayBacktrackingBound(benchmark::State& state) {
    const auto regex = std::get<platform::Regex>(platform::Regex::create("(a+)+$"));
    const std::string adversarial = std::string(64, 'a') + "b";
    for (auto _ : state) benchmark::DoNotOptimize(regex.firstMatch(adversarial));
}
BENCHMARK(BM_RegexRunawayBacktrackingBound)->Unit(benchmark::kMillisecond);
