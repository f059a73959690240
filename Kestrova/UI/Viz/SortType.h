#pragma once
// The four orders of the account list below the sphere (A to Z, category, date
// discovered, privacy policy): each with its display title, its ordering
// predicate and the grouping that cuts a list sorted by it into sections of
// index paths. The predicates fall back to the name order, which answers true
// both ways for accounts without a name, so they are not strict weak orderings:
// sort with a routine that tolerates that (not std::sort).

#include <functional>
#include <string>
#include <vector>

#include "KestrovaViz/Models/IndexPath.h"
#include "KestrovaViz/Models/VizUserAccount.h"

enum class SortType {
    az,
    category,
    brandCreation,
    privacyPolicy,
};

using SortPredicate = std::function<bool(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs)>;
using IndexPathGroups = std::vector<std::vector<viz::IndexPath>>;
using GroupFunction = std::function<IndexPathGroups(const std::vector<viz::VizUserAccount>& accounts)>;

// The localized title; also a sort type's text form.
std::string description(SortType sort);
SortPredicate sortFunction(SortType sort);
GroupFunction groupFunction(SortType sort);

bool sortAz(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs);
bool sortCategory(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs);
bool sortBrandCreation(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs);
bool sortPrivacyPolicy(const viz::VizUserAccount& lhs, const viz::VizUserAccount& rhs);

// Groups never sort: a key that comes back after another key opens a section
// of its own, and an account without a key joins the section being built.
IndexPathGroups groupAz(const std::vector<viz::VizUserAccount>& accounts);
IndexPathGroups groupCategory(const std::vector<viz::VizUserAccount>& accounts);
IndexPathGroups groupBrandCreation(const std::vector<viz::VizUserAccount>& accounts);
IndexPathGroups groupPrivacyPolicy(const std::vector<viz::VizUserAccount>& accounts);

// The calendar day of a date as "yyyMMdd" in the time zone the process started
// with; one formatter for the whole process.
std::string dayText(const platform::Date& date);

template <>
struct std::hash<SortType> {
    std::size_t operator()(SortType sort) const noexcept { return static_cast<std::size_t>(sort); }
};
