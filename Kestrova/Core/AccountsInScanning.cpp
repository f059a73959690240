/*
 * Keeps a list without canonically equal duplicates: adding, lookup and removal share one
 * comparison, so an address added in one Unicode form is found and removed in another.
 */
#include "Kestrova/Core/AccountsInScanning.h"

#include <algorithm>

#include "Kestrova/Core/Session.h"
#include "Platform/Text/Text.h"

// Asks the current session on each call instead of holding a static list, so the entries belong to
// that session.
AccountsInScanning& AccountsInScanning::sharedInstance() { return Session::current().accountsInScanning(); }

void AccountsInScanning::removeFromInScanning(const std::string& account) {
    std::erase_if(emailsInScanning_,
                  [&](const std::string& entry) { return platform::text::canonicallyEqual(entry, account); });
}

void AccountsInScanning::addToInScanning(const std::string& account) {
    if (!contains(account)) emailsInScanning_.push_back(account);
}

void AccountsInScanning::removeAllFromInScanning() { emailsInScanning_.clear(); }

bool AccountsInScanning::contains(const std::string& account) const {
    return std::any_of(emailsInScanning_.begin(), emailsInScanning_.end(),
                       [&](const std::string& entry) { return platform::text::canonicallyEqual(entry, account); });
}
