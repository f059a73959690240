#include "Platform/Security/Keychain.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Core/Console.h"
#include "Platform/Security/KeychainStore.h"

namespace platform {
namespace {

using json = nlohmann::json;

std::mutex standardMutex;
std::shared_ptr<Keychain> standardKeychain;
std::shared_ptr<Keychain> standardOverride;

std::atomic<bool> warnedAboutMemory{false};

// Plain JSON has no NaN or infinity; they travel as text inside the envelope.
json encodeDouble(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

std::optional<double> decodeDouble(const json& value) {
    if (value.is_number_float()) return value.get<double>();
    if (value == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (value == "inf") return std::numeric_limits<double>::infinity();
    if (value == "-inf") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

}  // namespace

Keychain& Keychain::standard() {
    // Never destroyed: a thread may hold it, or a static's destructor reach it, while the process exits.
    static Keychain* const standIn = new Keychain(StandsIn{});
    return *standIn;
}

std::shared_ptr<Keychain> Keychain::inForce() {
    std::lock_guard lock(standardMutex);
    if (standardOverride) return standardOverride;
    if (!standardKeychain) standardKeychain = create(defaultServiceName);
    return standardKeychain;
}

void Keychain::prepareStandard() {
    {
        std::lock_guard lock(standardMutex);
        if (standardOverride || standardKeychain) return;
    }
    // The thread holds the keychain it made: a setter may replace what standard() answers, and the process may
    // exit, while it still talks to the store.
    std::thread([] {
        std::shared_ptr<Keychain> keychain;
        {
            std::lock_guard lock(standardMutex);
            if (standardOverride || standardKeychain) return;
            standardKeychain = create(defaultServiceName);
            keychain = standardKeychain;
        }
        keychain->synchronize();
    }).detach();
}

std::shared_ptr<Keychain> Keychain::create(const std::string& serviceName) {
    std::string failure;
    if (auto store = detail::makeSecretServiceKeychainStore(serviceName, failure))
        return std::make_shared<Keychain>(serviceName, std::move(store), true);
    // The app keeps working without a Secret Service; only persistence across
    // launches is lost, so say it once rather than on every access.
    if (!warnedAboutMemory.exchange(true))
        consoleLine("Keychain: no Secret Service answers (" + failure +
                    "); secrets are kept in memory only, so remembered sign-ins and stored tokens last only "
                    "while the app runs.");
    return createInMemory(serviceName);
}

std::shared_ptr<Keychain> Keychain::createInMemory(const std::string& serviceName) {
    return std::make_shared<Keychain>(serviceName, detail::makeMemoryKeychainStore(), false);
}

// The items in memory and the thread that talks to the store: it loads every
// item first, then writes the changes through in the order they were made.
class Keychain::Background {
public:
    explicit Background(detail::KeychainStore& store) : store_(store), worker_([this] { run(); }) {}

    ~Background() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    std::optional<std::string> read(const std::string& key) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return loaded_; });
            const auto found = items_.find(key);
            if (found != items_.end()) return found->second;
            if (listed_) return std::nullopt;
        }
        // The store could not list its items: this key is asked for on its own, once.
        auto envelope = store_.read(key);
        std::lock_guard lock(mutex_);
        return items_.emplace(key, std::move(envelope)).first->second;
    }

    // Nothing (absent) removes the item.
    void change(const std::string& key, std::optional<std::string> envelope) {
        {
            std::lock_guard lock(mutex_);
            items_[key] = envelope;
            changes_.push_back({key, std::move(envelope)});
            ++made_;
        }
        changed_.notify_all();
    }

    void synchronize() {
        std::unique_lock lock(mutex_);
        const auto target = made_;
        changed_.wait(lock, [&] { return loaded_ && written_ >= target; });
    }

private:
    struct Change {
        std::string key;
        std::optional<std::string> envelope;
    };

    void run() {
        auto everything = store_.readAll();
        {
            std::lock_guard lock(mutex_);
            // A change made while the items were loading is newer than what was loaded.
            if (everything) {
                for (auto& [key, envelope] : *everything) items_.emplace(key, std::move(envelope));
            }
            listed_ = everything.has_value();
            loaded_ = true;
        }
        changed_.notify_all();
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [&] { return !changes_.empty() || stopping_; });
            if (changes_.empty()) return;
            auto next = std::move(changes_.front());
            changes_.pop_front();
            lock.unlock();
            if (next.envelope) {
                store_.write(next.key, *next.envelope);
            } else {
                store_.remove(next.key);
            }
            lock.lock();
            ++written_;
            changed_.notify_all();
        }
    }

    detail::KeychainStore& store_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Key to envelope; a removed key is held as nothing.
    std::map<std::string, std::optional<std::string>> items_;
    std::deque<Change> changes_;
    std::uint64_t made_ = 0;
    std::uint64_t written_ = 0;
    bool loaded_ = false;
    bool listed_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

Keychain::Keychain(std::string serviceName, std::unique_ptr<detail::KeychainStore> store, bool secretService)
    : serviceName_(std::move(serviceName)), store_(std::move(store)), secretService_(secretService) {
    if (secretService_) background_ = std::make_unique<Background>(*store_);
}

Keychain::Keychain(StandsIn) : serviceName_(defaultServiceName), secretService_(false), standsIn_(true) {}

Keychain::~Keychain() = default;

std::string Keychain::serviceName() const { return standsIn_ ? inForce()->serviceName() : serviceName_; }

bool Keychain::usesSecretService() const { return standsIn_ ? inForce()->usesSecretService() : secretService_; }

void Keychain::synchronize() {
    if (standsIn_) return inForce()->synchronize();
    if (background_) background_->synchronize();
}

bool Keychain::store(const std::string& kind, const json& value, const std::string& key) {
    if (standsIn_) return inForce()->store(kind, value, key);
    const json envelope = {{"kind", kind}, {"value", value}};
    // Text that is not UTF-8 cannot travel in JSON; it is stored with
    // replacement characters rather than refused.
    auto text = envelope.dump(-1, ' ', false, json::error_handler_t::replace);
    if (background_) {
        background_->change(key, std::move(text));
        return true;
    }
    return store_->write(key, text);
}

std::optional<json> Keychain::read(const std::string& kind, const std::string& key) const {
    if (standsIn_) return inForce()->read(kind, key);
    const auto text = background_ ? background_->read(key) : store_->read(key);
    if (!text) return std::nullopt;
    // An item of ours is always an envelope; anything else reads as nothing.
    json envelope = json::parse(*text, nullptr, false);
    if (!envelope.is_object() || envelope.size() != 2 || !envelope.contains("value") ||
        envelope.value("kind", json()) != kind)
        return std::nullopt;
    return std::move(envelope["value"]);
}

bool Keychain::set(const std::string& value, const std::string& key) { return store("text", value, key); }
bool Keychain::set(const char* value, const std::string& key) {
    return value ? store("text", std::string(value), key) : removeObject(key);
}
bool Keychain::set(int value, const std::string& key) { return store("integer", value, key); }
bool Keychain::set(std::int64_t value, const std::string& key) { return store("integer", value, key); }
bool Keychain::set(double value, const std::string& key) { return store("double", encodeDouble(value), key); }
bool Keychain::set(bool value, const std::string& key) { return store("bool", value, key); }
bool Keychain::set(const json& object, const std::string& key) { return store("object", object, key); }

std::optional<std::string> Keychain::stringForKey(const std::string& key) const {
    const auto value = read("text", key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::int64_t> Keychain::integerForKey(const std::string& key) const {
    const auto value = read("integer", key);
    if (!value || !value->is_number_integer()) return std::nullopt;
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
    return value->get<std::int64_t>();
}

std::optional<double> Keychain::doubleForKey(const std::string& key) const {
    const auto value = read("double", key);
    return value ? decodeDouble(*value) : std::nullopt;
}

std::optional<bool> Keychain::boolForKey(const std::string& key) const {
    const auto value = read("bool", key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<json> Keychain::objectForKey(const std::string& key) const { return read("object", key); }

bool Keychain::removeObject(const std::string& key) {
    if (standsIn_) return inForce()->removeObject(key);
    if (background_) {
        background_->change(key, std::nullopt);
        return true;
    }
    return store_->remove(key);
}

namespace testing {
void setStandardKeychain(std::shared_ptr<Keychain> keychain) {
    std::lock_guard lock(standardMutex);
    standardOverride = std::move(keychain);
}
}  // namespace testing

}  // namespace platform
