// Linking the discovered accounts of an accounts reply to the breach alerts the account store holds, as the
// completed-scan worker does for every reply: `updateAccountModel` and then `hasBreach` on each of 2,000
// accounts (two to three domains each) against 500 alerts filed at three mailboxes, beside a plain hash join
// of the same ids.

#include <benchmark/benchmark.h>

#include "Benchmarks/Contest.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"

namespace {
std::string mailbox(int index) { return "user" + std::to_string(index % 3) + "@gmail.com"; }

std::string domain(int index) { return "brand" + std::to_string(index) + ".example.com"; }

nlohmann::json breachReply(int breaches) {
    using nlohmann::json;
    json brands = json::array();
    for (int index = 0; index < breaches; ++index) {
        // Every fourth account's first domain is breached, at its own mailbox or another one.
        int account = index * 4;
        brands.push_back({{"emailAccount", mailbox(account + index % 2)},
                          {"breaches", json::array({{{"brandId", account},
                                                     {"domain", domain(account)},
                                                     {"breachAlertId", index},
                                                     {"breachName", "Breach " + std::to_string(index % 97)},
                                                     {"breachOverview", "overview"},
                                                     {"breachDetails", "details"},
                                                     {"breachDate", "2020-01-02"},
                                                     {"breachDisposition", "Unresolved"},
                                                     {"dataClasses", {{"Contact", {"Email Address"}}}},
                                                     {"actions", nullptr}}})}});
    }
    return brands;
}

std::vector<std::shared_ptr<AccountModel>> accounts(int count) {
    std::vector<std::shared_ptr<AccountModel>> result;
    for (int index = 0; index < count; ++index) {
        auto account = AccountModel::create();
        account->friendlyName = "Brand " + std::to_string(index);
        account->emailAccount = mailbox(index);
        std::vector<Domains> items(1);
        for (int name = 0; name < 2 + index % 2; ++name) {
            DomainValue value;
            if (index % 3 == 0) {
                std::map<std::string, std::string> collected{{"taxonomyType", "Contact"}, {"taxonomyData", "email"}};
                value.collectedInformation = std::vector{collected};
            }
            items[0].domains[name == 0 ? domain(index) : domain(index) + ".alt" + std::to_string(name)] = value;
        }
        account->setDomainItems(items);
        result.push_back(account);
    }
    return result;
}

}  // namespace

// A plain hash join of the same ids: the 500 alerts' domains in a hash table
// (first alert in the store's order wins), every domain of every account
// looked up in it and the alert's mailbox compared with the account's.
class HashJoin {
public:
    HashJoin(const nlohmann::json& reply, const std::vector<std::shared_ptr<AccountModel>>& discovered) {
        std::size_t order = 0;
        for (const auto& element : reply) {
            for (const auto& breach : element["breaches"]) {
                table_.try_emplace(breach["domain"].get<std::string>(),
                                   Filed{order++, element["emailAccount"].get<std::string>()});
            }
        }
        for (const auto& account : discovered) ids_.emplace_back(*account->emailAccount, account->domains().value());
    }

    int run() const {
        int linked = 0;
        for (const auto& [mailbox, domains] : ids_) {
            const Filed* first = nullptr;
            for (const auto& domain : domains) {
                auto found = table_.find(domain);
                if (found != table_.end() && (!first || found->second.order < first->order)) first = &found->second;
            }
            linked += first && first->mailbox == mailbox ? 1 : 0;
        }
        return linked;
    }

private:
    struct Filed {
        std::size_t order;
        std::string mailbox;
    };
    std::unordered_map<std::string, Filed> table_;
    std::vector<std::pair<std::string, std::vector<std::string>>> ids_;
};

// The store's alerts under a stamp of their own, renewed before every round: each round is then the first link
// after a new filing, which asks the store for every account (on the store itself, rounds after the first find
// their answers kept).
class RefiledStore final : public BreachAlertSource {
public:
    explicit RefiledStore(const AccountManager& store) : store_(store) {}
    void refile() { ++stamp_; }
    std::uint64_t breachStamp() const override { return stamp_; }
    std::optional<std::vector<std::shared_ptr<BreachModel>>> getAllBreachedAccounts() const override {
        return store_.getAllBreachedAccounts();
    }
    std::int64_t breachCount() const override { return store_.breachCount(); }
    std::optional<FiledBreach> firstBreachForDomains(const std::vector<std::string>& domains) const override {
        return store_.firstBreachForDomains(domains);
    }
    std::optional<FiledBreach> firstBreachForDomainKeys(std::span<const DomainKey> keys,
                                                        const std::vector<std::string>& domains) const override {
        return store_.firstBreachForDomainKeys(keys, domains);
    }

private:
    const AccountManager& store_;
    std::uint64_t stamp_ = std::uint64_t{1} << 62;  // far above the store's own stamps, so never one of them
};

// Every iteration the first link after a new filing, as the completed-scan worker makes it for a reply: the
// accounts keep their domains' keys from the warm-up, as they do from one reply to the next, but no answer.
void SessionLinkAccountsToBreaches(benchmark::State& state) {
    auto& store = AccountManager::sharedInstance();
    store.setBreachedAccounts(breachReply(500));
    RefiledStore refiled(store);
    auto discovered = accounts(2000);
    for (const auto& account : discovered) account->updateAccountModel(refiled);
    int breached = 0;
    for (auto _ : state) {
        refiled.refile();
        breached = 0;
        for (const auto& account : discovered) {
            account->updateAccountModel(refiled);
            breached += account->hasBreach(refiled) ? 1 : 0;
        }
        benchmark::DoNotOptimize(breached);
    }
    state.counters["breached"] = breached;
    store.cleanAllValues();
}
BENCHMARK(SessionLinkAccountsToBreaches)->Unit(benchmark::kMillisecond);

// Links every account and reads whether it is breached, as the completed-scan worker and the scenes do.
void contestLinkAgainstJoin(
    benchmark::State& state, const BreachAlertSource& source, const std::function<void()>& beforeRound = [] {}) {
    auto& store = AccountManager::sharedInstance();
    const auto reply = breachReply(500);
    store.setBreachedAccounts(reply);
    auto discovered = accounts(2000);
    const HashJoin join(reply, discovered);
    // A first link makes the accounts' domain keys, which they then keep from one reply to the next; done before
    // the contest, so that its first runs, which size the batches, time what the rounds repeat.
    for (const auto& account : discovered) account->updateAccountModel(source);
    int linked = 0;
    int breached = 0;
    bench::reportContest(state, {{"ours",
                                  [&] {
                                      beforeRound();
                                      breached = 0;
                                      for (const auto& account : discovered) {
                                          account->updateAccountModel(source);
                                          breached += account->hasBreach(source) ? 1 : 0;
                                      }
                                      benchmark::DoNotOptimize(breached);
                                  }},
                                 {"join", [&] {
                                      linked = join.run();
                                      benchmark::DoNotOptimize(linked);
                                  }}});
    state.counters["linked"] = linked;
    if (breached != linked) state.SkipWithError("the link and the join disagree");
    store.cleanAllValues();
}

// Every round the first link after a new filing, as when the store takes a breach reply: the accounts keep
// their domains' keys from the warm-up, as they do from one reply to the next, but no answer. Goal: at most
// 2 × the join ("x_join").
void Goal_SessionLinkAfterFilingAgainstHashJoin(benchmark::State& state) {
    RefiledStore refiled(AccountManager::sharedInstance());
    contestLinkAgainstJoin(state, refiled, [&] { refiled.refile(); });
}
BENCHMARK(Goal_SessionLinkAfterFilingAgainstHashJoin)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same on an unchanged store, as the scenes link again each time the list is shown: every account answers
// from its kept link.
void SessionRelinkAgainstHashJoin(benchmark::State& state) {
    contestLinkAgainstJoin(state, AccountManager::sharedInstance());
}
BENCHMARK(SessionRelinkAgainstHashJoin)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
