// Decoding a data-service accounts reply of about 5 MB into account records:
// from the reply's text (parse and decode, as a worker that re-reads the reply's
// bytes does), from the already parsed reply, and from the checked text as the
// HTTP layer hands it on (read straight into records). Reported in MB/s of reply
// text.

#include <benchmark/benchmark.h>

#include "Benchmarks/Contest.h"

#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Models/AccountDiscoveryModels.h"

namespace {
// The account follows from the index alone, so every run measures the same bytes. The different
// remainders of the index vary the number of domains, the kinds of data and the optional parts,
// which keeps the reply from being one record repeated.
nlohmann::json syntheticAccount(int index) {
    using nlohmann::json;
    static const char* types[] = {"Contact", "Financial", "Online Activity", "Demographics", "PERSONAL_INFO"};
    static const char* fields[] = {"email address", "phone number", "credit card", "browsing history",
                                   "date of birth", "home address", "SSN"};
    json domains = json::array();
    // Index 1 gives two maps, the first with 1 + 1 % 3 = 2 domains and the second with 1 + 2 % 3 =
    // 3.
    for (int map = 0; map < 1 + index % 2; ++map) {
        json entry = json::object();
        for (int domain = 0; domain < 1 + (index + map) % 3; ++domain) {
            json collected = json::array();
            for (int item = 0; item < 2 + (index + domain) % 4; ++item) {
                // A list has two to five items. With steps of one through five types and seven
                // fields, neither repeats within a list: index 4, item 2 takes types[1] and
                // fields[0].
                collected.push_back(
                    {{"taxonomyType", types[(index + item) % 5]}, {"taxonomyData", fields[(index * 3 + item) % 7]}});
            }
            // The map and domain numbers in the key keep the names apart; an equal key would
            // overwrite the earlier domain and shrink the record.
            entry["brand" + std::to_string(index) + "-" + std::to_string(map) + std::to_string(domain) +
                  ".example.com"] = {
                {"domainUrl", "https://brand" + std::to_string(index) + ".example.com/legal/privacy-policy"},
                {"collectedInformation", collected},
                {"sharedInformation", json::array({{{"taxonomyType", "Contact"}, {"taxonomyData", "email address"}}})}};
        }
        domains.push_back(entry);
    }
    // The remainders keep the creation time a valid date, with months 01 to 09, days 10 to 19 and
    // hours 00 to 09: index 13 gives 2021-05-13T03:15:30. The favourite and new-account flags are
    // strings, not JSON booleans.
    json account = {
        {"brandName", "Example Brand " + std::to_string(index)},
        {"brandLogoUrl", "https://logos.example.com/brands/" + std::to_string(index) + "/logo-large.png"},
        {"brandCreatedTime", "2021-0" + std::to_string(1 + index % 9) + "-1" + std::to_string(index % 10) + "T0" +
                                 std::to_string(index % 10) + ":15:30.123+0000"},
        {"emailAccount", "user" + std::to_string(index % 3) + "@gmail.com"},
        {"brandId", 100000 + index},
        {"isFavorite", index % 4 == 0 ? "true" : "false"},
        {"subscriberAccountId", 900000000 + index},
        {"newAccount", index % 5 == 0 ? "Y" : "N"},
        {"classification", index % 12},
        {"domains", domains},
    };
    // Only one account in six has this key; in the others it is absent rather than an empty array.
    if (index % 6 == 0) {
        account["breaches"] = json::array({{{"brandId", 100000 + index},
                                            {"domain", "brand.example.com"},
                                            {"breachName", "Example breach"},
                                            {"breachDate", "2020-01-02"}}});
    }
    return account;
}

// Built once, on the first call, and kept until the process ends, so callers may hold the
// reference. The benchmarks ask for it before their timed part, which keeps the building out of
// the figures.
const std::string& recordsReplyText() {
    static const std::string text = [] {
        nlohmann::json accounts = nlohmann::json::array();
        std::size_t size = 0;
        for (int index = 0; size < 5'000'000; ++index) {
            auto account = syntheticAccount(index);
            // The extra byte stands for the comma between accounts. The size must be taken before
            // the account is moved from on the next line.
            size += account.dump().size() + 1;
            accounts.push_back(std::move(account));
        }
        return nlohmann::json{
            {"brandDetails", accounts}, {"lastLoginTime", "2024-06-01T12:00:00.000+0000"}, {"hashCode", "abc123"}}
            .dump();
    }();
    return text;
}

// Call this after the timing loop, when the iteration count is final and the parse below is no
// longer timed.
void reportThroughput(benchmark::State& state) {
    auto bytes = static_cast<double>(recordsReplyText().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    // The value is for one iteration; the flag multiplies it by the iterations and divides by the
    // time. Ten passes over 5 MB in half a second give 100 MB/s.
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["accounts"] = static_cast<double>(nlohmann::json::parse(recordsReplyText())["brandDetails"].size());
}
}  // namespace

static void BM_RecordsDecodeAccountsReplyFromText(benchmark::State& state) {
    const auto& text = recordsReplyText();
    for (auto _ : state) {
        // The parsed tree is a temporary, so building it and freeing it both count in each pass.
        auto reply = AccountDiscoveryResponseModel::decode(nlohmann::json::parse(text));
        if (!reply) state.SkipWithError("the reply failed to decode");
        benchmark::DoNotOptimize(reply);
    }
    reportThroughput(state);
}
BENCHMARK(BM_RecordsDecodeAccountsReplyFromText)->Unit(benchmark::kMillisecond);

static void BM_RecordsDecodeAccountsReplyFromParsedJSON(benchmark::State& state) {
    // Parsed once outside the loop, so only the decoding is timed; being const, the tree stays the
    // same for every pass.
    const auto parsed = nlohmann::json::parse(recordsReplyText());
    for (auto _ : state) {
        auto reply = AccountDiscoveryResponseModel::decode(parsed);
        if (!reply) state.SkipWithError("the reply failed to decode");
        benchmark::DoNotOptimize(reply);
    }
    reportThroughput(state);
}
BENCHMARK(BM_RecordsDecodeAccountsReplyFromParsedJSON)->Unit(benchmark::kMillisecond);

static void BM_RecordsDecodeAccountsReplyFromCheckedText(benchmark::State& state) {
    const auto& text = recordsReplyText();
    for (auto _ : state) {
        // The check of the text is timed along with the reading into records.
        auto checked = JSONText::parse(text);
        if (!checked || !checked->text()) state.SkipWithError("the reply was not kept as text");
        auto reply = AccountDiscoveryResponseModel::decode(*checked);
        if (!reply) state.SkipWithError("the reply failed to decode");
        benchmark::DoNotOptimize(reply);
    }
    reportThroughput(state);
}
BENCHMARK(BM_RecordsDecodeAccountsReplyFromCheckedText)->Unit(benchmark::kMillisecond);

// The checked text read straight into records against the JSON parser's own
// pass over the same text into its values. Goal: at the parser's pace, at most
// 1 × ("x_parser").
static void Goal_RecordsDecodeAtParserSpeed(benchmark::State& state) {
    const auto& text = recordsReplyText();
    // Both sides start from the same text and free their results before their lambda returns, so
    // each time includes the clean-up.
    bench::reportContest(state, {{"ours",
                                  [&] {
                                      auto checked = JSONText::parse(text);
                                      auto reply = AccountDiscoveryResponseModel::decode(*checked);
                                      benchmark::DoNotOptimize(reply);
                                  }},
                                 {"parser", [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); }}});
}
// The body runs once, and the time reported is the one set by hand, not the framework's own clock.
BENCHMARK(Goal_RecordsDecodeAtParserSpeed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
