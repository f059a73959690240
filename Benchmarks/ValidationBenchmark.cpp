// What one keystroke costs in a new-password field (the whole checklist and the confirmation) and in an e-mail
// field (the classification's rule set), at the longest texts the screens let through and at a pasted 4 KB.

#include <benchmark/benchmark.h>

#include "Benchmarks/Contest.h"

#include <algorithm>
#include <string>
#include <vector>
#include <variant>

#include "Kestrova/Core/ComplexityChecker/EmailAccountChecker.h"
#include "Kestrova/Core/ComplexityChecker/NewPasswordChecker.h"
#include "Kestrova/Core/Validator.h"

namespace {

// A password of the given length that breaks no rule on the way, so every rule runs over the whole text.
std::string password(std::size_t length) {
    const std::string unit = "Kq7#mP2$";
    std::string text;
    while (text.size() < length) text += unit;
    text.resize(length);
    return text;
}

std::string emailAddress(std::size_t length) {
    const std::string domain = "@gmail.com";
    return std::string(length - domain.size(), 'x') + domain;
}

const PasswordComplexityChecker::SignUpData signUp{"Jane", "Doe", "jdoe77", "jane.doe@gmail.com"};

}  // namespace

static void BM_ValidationNewPasswordKeystroke(benchmark::State& state) {
    auto checker = std::get<std::shared_ptr<NewPasswordChecker>>(NewPasswordChecker::create(signUp));
    const std::string text = password(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(checker->validateAndConfirm(text, text));
}
BENCHMARK(BM_ValidationNewPasswordKeystroke)->Arg(32)->Arg(4096)->Unit(benchmark::kMicrosecond);

static void BM_ValidationEmailRulesKeystroke(benchmark::State& state) {
    auto checker = std::get<std::shared_ptr<EmailAccountChecker>>(EmailAccountChecker::create());
    const std::string text = emailAddress(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(checker->valid(text));
}
BENCHMARK(BM_ValidationEmailRulesKeystroke)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

// As the e-mail screens call it: a fresh rule set for every classification.
static void BM_ValidationEmailClassificationKeystroke(benchmark::State& state) {
    const std::string text = emailAddress(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Validator::checkEmailIsValid(text));
}
BENCHMARK(BM_ValidationEmailClassificationKeystroke)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

// A pasted 64 KB "aaa…@aaa…": the worst case of the searched address rule.
static void BM_ValidationEmailAdversarialPaste(benchmark::State& state) {
    auto checker = std::get<std::shared_ptr<EmailAccountChecker>>(EmailAccountChecker::create());
    const std::string text = std::string(32 * 1024, 'a') + "@" + std::string(32 * 1024 - 1, 'a');
    for (auto _ : state) benchmark::DoNotOptimize(checker->valid(text));
}
BENCHMARK(BM_ValidationEmailAdversarialPaste)->Unit(benchmark::kMillisecond);

// A new-password keystroke at a pasted 4 KB against one search of each rule's
// pattern over the same text on its own. Goal: at most 0.5 ms ("ours_ms");
// "x_costliest" shows it against the costliest rule's search alone.
static void Goal_ValidationKeystrokeAgainstCostliestRule(benchmark::State& state) {
    auto checker = std::get<std::shared_ptr<NewPasswordChecker>>(NewPasswordChecker::create(signUp));
    const std::string text = password(4096);
    std::vector<bench::Contender> contenders{
        {"ours", [&] { benchmark::DoNotOptimize(checker->validateAndConfirm(text, text)); }}};
    for (const auto& rule : checker->complexityChecker()->rules()) {
        contenders.push_back({"rule" + std::to_string(rule->ruleId),
                              [&text, regex = *rule->regex] { benchmark::DoNotOptimize(regex.search(text)); }});
    }
    const auto times = bench::reportContest(state, contenders);
    state.counters["x_costliest"] =
        times.medians[0] / *std::max_element(times.medians.begin() + 1, times.medians.end());
    state.counters["best_x_costliest"] =
        times.fastest[0] / *std::max_element(times.fastest.begin() + 1, times.fastest.end());
}
BENCHMARK(Goal_ValidationKeystrokeAgainstCostliestRule)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
