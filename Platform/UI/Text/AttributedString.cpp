#include "Platform/UI/Text/AttributedString.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace ui {

namespace {
// The set of no attributes, shared by every plain run. Never destroyed: strings in other statics may still hold
// it while the process exits.
const std::shared_ptr<const TextAttributes>& noAttributes() {
    static const auto* none = new std::shared_ptr<const TextAttributes>(std::make_shared<const TextAttributes>());
    return *none;
}

std::shared_ptr<const TextAttributes> shared(TextAttributes attributes) {
    if (attributes == TextAttributes{}) return noAttributes();
    return std::make_shared<const TextAttributes>(std::move(attributes));
}
}  // namespace

AttributedString::Run::Run(TextRange range, std::shared_ptr<const TextAttributes> attributes)
    : range(range), attributes_(std::move(attributes)) {
    if (!attributes_) attributes_ = noAttributes();
}

void AttributedString::Run::setAttributes(std::shared_ptr<const TextAttributes> attributes) {
    attributes_ = std::move(attributes);
    if (!attributes_) attributes_ = noAttributes();
}

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(text16::length(text_)) {
    if (length_ > 0) runs_.emplace_back(TextRange{0, length_}, shared(std::move(attributes)));
}

AttributedString AttributedString::withRuns(std::string text, std::vector<Run> runs) {
    AttributedString string(std::move(text));
    string.runs_.clear();
    const int length = string.length_;
    // Laid end to end over the text: a run is cut to what the runs before it left, and a gap gets no attributes.
    // Runs from a reader tile the text already, so they are kept in place; only a gap costs a second list.
    int covered = 0;
    std::size_t kept = 0;
    std::vector<Run> out;  // used only once a gap is found
    bool gapFound = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        int start = std::clamp(runs[i].range.location, covered, length);
        int end = std::clamp(runs[i].range.end(), start, length);
        if (start == end) continue;
        if (start > covered && !gapFound) {
            gapFound = true;
            out.reserve(runs.size() + 1);
            out.insert(out.end(), std::make_move_iterator(runs.begin()),
                       std::make_move_iterator(runs.begin() + static_cast<std::ptrdiff_t>(kept)));
        }
        if (gapFound) {
            if (start > covered) out.emplace_back(TextRange{covered, start - covered}, nullptr);
            out.emplace_back(TextRange{start, end - start}, runs[i].sharedAttributes());
        } else {
            runs[kept] = Run({start, end - start}, runs[i].sharedAttributes());
            ++kept;
        }
        covered = end;
    }
    if (!gapFound) {
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(kept), runs.end());
        out = std::move(runs);
    }
    if (covered < length) out.emplace_back(TextRange{covered, length - covered}, nullptr);
    string.runs_ = std::move(out);
    string.normalize();
    return string;
}

AttributedString AttributedString::attachment(std::shared_ptr<Image> image, Rect bounds) {
    AttributedString s("\xEF\xBF\xBC");
    s.attachments_.push_back({0, std::move(image), bounds});
    return s;
}

namespace {
// Splits the runs so that `at` falls on a run boundary.
void splitAt(std::vector<AttributedString::Run>& runs, int at) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        auto r = runs[i].range;
        if (at > r.location && at < r.end()) {
            AttributedString::Run tail({at, r.end() - at}, runs[i].sharedAttributes());
            runs[i].range.length = at - r.location;
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return;
        }
    }
}
}  // namespace

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    int start = std::clamp(range.location, 0, length_), end = std::clamp(range.end(), start, length_);
    if (start == end) return;
    splitAt(runs_, start);
    splitAt(runs_, end);
    // Runs that shared a set before share the merged one too.
    std::map<const TextAttributes*, std::shared_ptr<const TextAttributes>> merged;
    for (auto& run : runs_) {
        if (run.range.location < start || run.range.end() > end) continue;
        auto& set = merged[&run.attributes()];
        if (!set) set = shared(run.attributes().merged(attributes));
        run.setAttributes(set);
    }
    normalize();
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    int start = std::clamp(range.location, 0, length_), end = std::clamp(range.end(), start, length_);
    if (start == end) return;
    splitAt(runs_, start);
    splitAt(runs_, end);
    const auto set = shared(attributes);
    for (auto& run : runs_)
        if (run.range.location >= start && run.range.end() <= end) run.setAttributes(set);
    normalize();
}

void AttributedString::append(const AttributedString& other) {
    // The loops below grow the very lists they would read.
    if (&other == this) {
        const AttributedString copy = other;  // NOLINT(performance-unnecessary-copy-initialization)
        append(copy);
        return;
    }
    int offset = length_;
    text_ += other.text_;
    length_ += other.length_;
    // Both sides' runs are already merged and cover their text, so only the seam can merge.
    for (auto run : other.runs_) {
        run.range.location += offset;
        if (!runs_.empty() && runs_.back().hasAttributesOf(run)) runs_.back().range.length += run.range.length;
        else runs_.push_back(std::move(run));
    }
    for (auto a : other.attachments_) {
        a.index += offset;
        attachments_.push_back(a);
    }
}

TextAttributes AttributedString::attributesAt(int index, TextRange* effectiveRange) const {
    for (auto& run : runs_) {
        if (index >= run.range.location && index < run.range.end()) {
            if (effectiveRange) *effectiveRange = run.range;
            return run.attributes();
        }
    }
    if (effectiveRange) *effectiveRange = {index, 0};
    return {};
}

AttributedString AttributedString::substring(TextRange range) const {
    int start = std::clamp(range.location, 0, length_), end = std::clamp(range.end(), start, length_);
    AttributedString out(text16::substring(text_, {start, end - start}));
    out.runs_.clear();
    for (auto& run : runs_) {
        int s = std::max(start, run.range.location), e = std::min(end, run.range.end());
        if (s < e) out.runs_.emplace_back(TextRange{s - start, e - s}, run.sharedAttributes());
    }
    for (auto& a : attachments_)
        if (a.index >= start && a.index < end) out.attachments_.push_back({a.index - start, a.image, a.bounds});
    out.normalize();
    return out;
}

void AttributedString::normalize() {
    // In place: the list only shrinks.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].range.length <= 0) continue;
        if (kept > 0 && runs_[kept - 1].hasAttributesOf(runs_[i]) &&
            runs_[kept - 1].range.end() == runs_[i].range.location) {
            runs_[kept - 1].range.length += runs_[i].range.length;
        } else {
            if (kept != i) runs_[kept] = std::move(runs_[i]);
            ++kept;
        }
    }
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(kept), runs_.end());
}

}  // namespace ui
