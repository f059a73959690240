#include "Platform/Security/Keychain.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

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
    std::lock_guard lock(standardMutex);
    if (standardOverride) return *standardOverride;
    if (!standardKeychain) standardKeychain = create(defaultServiceName);
    return *standardKeychain;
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

Keychain::Keychain(std::string serviceName, std::unique_ptr<detail::KeychainStore> store, bool secretService)
    : serviceName_(std::move(serviceName)), store_(std::move(store)), secretService_(secretService) {}

Keychain::~Keychain() = default;

bool Keychain::store(const std::string& kind, const json& value, const std::string& key) {
    const json envelope = {{"kind", kind}, {"value", value}};
    // Text that is not UTF-8 cannot travel in JSON; it is stored with
    // replacement characters rather than refused.
    return store_->write(key, envelope.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::optional<json> Keychain::read(const std::string& kind, const std::string& key) const {
    const auto text = store_->read(key);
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

bool Keychain::removeObject(const std::string& key) { return store_->remove(key); }

namespace testing {
void setStandardKeychain(std::shared_ptr<Keychain> keychain) {
    std::lock_guard lock(standardMutex);
    standardOverride = std::move(keychain);
}
}  // namespace testing

}  // namespace platform
