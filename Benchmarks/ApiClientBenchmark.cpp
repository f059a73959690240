// A 5 MB accounts reply on its way through the real client: the reply text
// checked as the HTTP layer checks it, the data service's {"statusCode", "body"}
// wrapper unwrapped and handed to the success callback on the main queue, where
// the worker decodes it into account records from the reply as received.
// The HTTP layer is replaced by one that answers at once with the reply text.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"

namespace {

nlohmann::json account(int index) {
    using nlohmann::json;
    json collected = json::array();
    for (int item = 0; item < 2 + index % 4; ++item) {
        collected.push_back({{"taxonomyType", item % 2 ? "Contact" : "Financial"},
                             {"taxonomyData", item % 3 ? "email address" : "credit card"}});
    }
    json domains = json::array({json::object(
        {{"brand" + std::to_string(index) + ".example.com",
          {{"domainUrl", "https://brand" + std::to_string(index) + ".example.com/legal/privacy-policy"},
           {"collectedInformation", collected},
           {"sharedInformation", json::array({{{"taxonomyType", "Contact"}, {"taxonomyData", "email address"}}})}}}})});
    return {{"brandName", "Example Brand " + std::to_string(index)},
            {"brandLogoUrl", "https://logos.example.com/brands/" + std::to_string(index) + "/logo-large.png"},
            {"brandCreatedTime", "2021-03-1" + std::to_string(index % 10) + "T04:15:30.123+0000"},
            {"emailAccount", "user" + std::to_string(index % 3) + "@gmail.com"},
            {"brandId", 100000 + index},
            {"isFavorite", index % 4 == 0 ? "true" : "false"},
            {"subscriberAccountId", 900000000 + index},
            {"newAccount", index % 5 == 0 ? "Y" : "N"},
            {"classification", index % 12},
            {"domains", domains}};
}

// The wrapped reply as the gateway sends it, about 5 MB.
const std::string& replyText() {
    static const std::string text = [] {
        nlohmann::json accounts = nlohmann::json::array();
        std::size_t size = 0;
        for (int index = 0; size < 5'000'000; ++index) {
            accounts.push_back(account(index));
            size += accounts.back().dump().size() + 1;
        }
        return nlohmann::json{{"statusCode", 200},
                              {"body", {{"brandDetails", accounts}, {"lastLoginTime", "2024-06-01T12:00:00.000+0000"}}}}
            .dump();
    }();
    return text;
}

// Answers every request with the reply text, read as the real layer reads it.
class ReplayingRest final : public MessagingRest {
public:
    ReplayingRest() : MessagingRest({}) {}
    void send(const std::string&, const std::optional<Headers>&, const std::optional<Params>&,
              const std::optional<nlohmann::json>&, MessagingRestHttpMethod, SuccessCompletion successCompletion,
              ErrorCompletion, const std::string&) override {
        successCompletion(200, JSONText::parse(replyText()));
    }
};

}  // namespace

static void BM_ApiClientAccountsReplyToRecords(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    platform::testing::ConsoleCapture quiet;
    auto client = MessagingApigee::create();
    client->apigeeBaseURL = "https://gateway.example/%@";
    client->messagingRest = std::make_shared<ReplayingRest>();
    std::size_t accounts = 0;
    for (auto _ : state) {
        client->userAccountsGet(
            [&](std::optional<UserAccountsResponseModel> reply) {
                if (!reply || !reply->accounts) return state.SkipWithError("the reply failed to decode");
                accounts = reply->accounts->accountModelsArray->size();
            },
            [&](std::optional<platform::Error>) { state.SkipWithError("the call failed"); });
        loop.runUntilIdle();
    }
    auto bytes = static_cast<double>(replyText().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["accounts"] = static_cast<double>(accounts);
}
BENCHMARK(BM_ApiClientAccountsReplyToRecords)->Unit(benchmark::kMillisecond);

// The same reply read without the client (check, take "body", decode): the
// difference to the benchmark above is what the client's path adds.
static void BM_ApiClientAccountsReplyWithoutTheClient(benchmark::State& state) {
    std::size_t accounts = 0;
    for (auto _ : state) {
        auto reply = JSONText::parse(replyText());
        auto body = reply ? reply->member("body") : std::nullopt;
        if (!body) return state.SkipWithError("the reply carried no body");
        auto decoded = AccountDiscoveryResponseModel::decode(*body);
        if (!decoded) return state.SkipWithError("the reply failed to decode");
        accounts = decoded->accountModelsArray->size();
    }
    auto bytes = static_cast<double>(replyText().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["accounts"] = static_cast<double>(accounts);
}
BENCHMARK(BM_ApiClientAccountsReplyWithoutTheClient)->Unit(benchmark::kMillisecond);
