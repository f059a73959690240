// The keychain's items in the Secret Service (gnome-keyring, KWallet) through
// libsecret: one item per key in the default collection, found by the
// attributes service and key. Labels name the key, never the value.

#include <libsecret/secret.h>

#include "Platform/Core/Console.h"
#include "Platform/Security/KeychainStore.h"

namespace platform::detail {
namespace {

const SecretSchema* keychainSchema() {
    static const SecretSchema schema = {
        "app.kestrova.Keychain",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// The attribute table borrows the texts; it must not outlive them.
class Attributes {
public:
    Attributes(const std::string& service, const std::string& key) : table_(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table_, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
        g_hash_table_insert(table_, const_cast<char*>("key"), const_cast<char*>(key.c_str()));
    }
    ~Attributes() { g_hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* table() const { return table_; }

private:
    GHashTable* table_;
};

// Reports a failure by its message alone: libsecret's messages name the
// operation and the bus, never the secret.
void report(const char* what, GError* error) {
    consoleLine(std::string("Keychain: the Secret Service could not ") + what + ": " +
                (error && error->message ? error->message : "unknown error"));
    if (error) g_error_free(error);
}

class SecretServiceKeychainStore final : public KeychainStore {
public:
    SecretServiceKeychainStore(std::string serviceName, SecretService* service)
        : serviceName_(std::move(serviceName)), service_(service) {}
    ~SecretServiceKeychainStore() override { g_object_unref(service_); }

    bool write(const std::string& key, const std::string& envelope) override {
        const Attributes attributes(serviceName_, key);
        const std::string label = serviceName_ + ": " + key;
        GError* error = nullptr;
        // Items with the same attributes are replaced, so a key never holds two values.
        if (secret_password_storev_sync(keychainSchema(), attributes.table(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                        envelope.c_str(), nullptr, &error))
            return true;
        report("store an item", error);
        return false;
    }

    std::optional<std::string> read(const std::string& key) override {
        const Attributes attributes(serviceName_, key);
        GError* error = nullptr;
        gchar* secret = secret_password_lookupv_sync(keychainSchema(), attributes.table(), nullptr, &error);
        if (error) {
            report("read an item", error);
            return std::nullopt;
        }
        if (!secret) return std::nullopt;
        std::string envelope(secret);
        secret_password_free(secret);  // wipes the copy libsecret made
        return envelope;
    }

    bool remove(const std::string& key) override {
        const Attributes attributes(serviceName_, key);
        GError* error = nullptr;
        // False without an error only means there was nothing to remove.
        secret_password_clearv_sync(keychainSchema(), attributes.table(), nullptr, &error);
        if (!error) return true;
        report("remove an item", error);
        return false;
    }

    std::optional<std::map<std::string, std::string>> readAll() override {
        GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(serviceName_.c_str()));
        GError* error = nullptr;
        const auto flags =
            static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS);
        GList* items = secret_service_search_sync(service_, keychainSchema(), attributes, flags, nullptr, &error);
        g_hash_table_unref(attributes);
        if (error) {
            report("list the items", error);
            return std::nullopt;
        }
        std::map<std::string, std::string> found;
        for (GList* entry = items; entry; entry = entry->next) {
            auto* item = static_cast<SecretItem*>(entry->data);
            GHashTable* itemAttributes = secret_item_get_attributes(item);
            const auto* key = static_cast<const char*>(g_hash_table_lookup(itemAttributes, "key"));
            SecretValue* secret = secret_item_get_secret(item);
            const gchar* text = secret ? secret_value_get_text(secret) : nullptr;
            if (key && text) found[key] = text;
            if (secret) secret_value_unref(secret);  // wipes libsecret's copy
            g_hash_table_unref(itemAttributes);
        }
        g_list_free_full(items, g_object_unref);
        return found;
    }

private:
    std::string serviceName_;
    SecretService* service_;
};

}  // namespace

std::unique_ptr<KeychainStore> makeSecretServiceKeychainStore(const std::string& serviceName, std::string& failure) {
    GError* error = nullptr;
    // Opening a session is the cheapest call that proves a Secret Service
    // actually answers on the bus, not just that a bus exists.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        failure = error && error->message ? error->message : "unknown error";
        if (error) g_error_free(error);
        return nullptr;
    }
    // A service without a default collection (a keyring daemon started by bus
    // activation with no login keyring) answers but refuses every item.
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    if (!collection) {
        failure = error && error->message ? error->message : "the Secret Service has no default collection";
        if (error) g_error_free(error);
        g_object_unref(service);
        return nullptr;
    }
    g_object_unref(collection);
    return std::make_unique<SecretServiceKeychainStore>(serviceName, service);
}

}  // namespace platform::detail
