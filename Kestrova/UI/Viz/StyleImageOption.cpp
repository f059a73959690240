/*
 * Builds the text keys under which drawn images are cached. Each option gives one fragment, and a
 * set filled through set() holds at most one option of a kind; key() sorts and joins the
 * fragments. The same keys name the images on disk, so changing a fragment's text means that
 * images stored earlier are no longer found.
 */
#include "Kestrova/UI/Viz/StyleImageOption.h"

#include <algorithm>

StyleImageOption StyleImageOption::lens(const viz::LensType& lens) {
    const char* prefix = "";
    switch (lens.kind()) {
    case viz::LensType::Kind::domain: prefix = "domain-"; break;
    case viz::LensType::Kind::personalData: prefix = "pd-"; break;
    case viz::LensType::Kind::state: prefix = "state-"; break;
    case viz::LensType::Kind::email: prefix = "email-"; break;
    }
    // The prefix keeps lenses of different kinds apart when their raw values are the same text.
    return StyleImageOption(Kind::lens, prefix + lens.rawValue());
}

std::string StyleImageOption::key() const {
    switch (kind_) {
    case Kind::name: return "name[" + payload_ + "]";
    case Kind::url: return "url[" + payload_ + "]";
    case Kind::color:
    case Kind::lens: return payload_;
    case Kind::id: return "id[" + payload_ + "]";
    case Kind::filter: return "filter[" + payload_ + "]";
    case Kind::logo: return "logo";
    case Kind::processed: return "processed";
    case Kind::grayscale: return "gray";
    case Kind::selected: return "sel";
    case Kind::deselected: return "desel";
    case Kind::groupSelected: return "grpsel";
    case Kind::idle: return "idle";
    case Kind::back: return "back";
    case Kind::letterDefault: return "letDef";
    }
    return {};
}

StyleImageOptions::StyleImageOptions(const std::vector<StyleImageOption>& list) {
    for (const auto& option : list) set(option);
}

StyleImageOptions::StyleImageOptions(const std::vector<StyleImageOption>& list, const StyleImageOption& option)
    : StyleImageOptions(list) {
    set(option);
}

void StyleImageOptions::set(const StyleImageOption& option) {
    bool replaced = false;
    // The scan does not stop at the first match: `options` is public and may hold several options
    // of one kind.
    for (auto& existing : options) {
        if (existing.isSameOption(option)) {
            existing = option;
            replaced = true;
        }
    }
    if (!replaced) options.push_back(option);
}

std::string StyleImageOptions::key() const {
    std::vector<std::string> fragments;
    fragments.reserve(options.size());
    for (const auto& option : options) fragments.push_back(option.key());
    // Byte order of UTF-8 is code-point order, total and deterministic also for
    // non-ASCII names.
    std::sort(fragments.begin(), fragments.end());
    // For example, selected, color "white" and id "x" give "id[x]|sel|white", in whatever order
    // they were added.
    std::string key;
    for (std::size_t index = 0; index < fragments.size(); ++index) {
        if (index > 0) key += '|';
        key += fragments[index];
    }
    return key;
}
