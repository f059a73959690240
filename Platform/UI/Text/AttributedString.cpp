#include "Platform/UI/Text/AttributedString.h"

#include <algorithm>

namespace ui {

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(text16::length(text_)) {
    if (length_ > 0) runs_.push_back({{0, length_}, std::move(attributes)});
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
            AttributedString::Run tail{{at, r.end() - at}, runs[i].attributes};
            runs[i].range.length = at - r.location;
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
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
    for (auto& run : runs_)
        if (run.range.location >= start && run.range.end() <= end) run.attributes = run.attributes.merged(attributes);
    normalize();
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    int start = std::clamp(range.location, 0, length_), end = std::clamp(range.end(), start, length_);
    if (start == end) return;
    splitAt(runs_, start);
    splitAt(runs_, end);
    for (auto& run : runs_)
        if (run.range.location >= start && run.range.end() <= end) run.attributes = attributes;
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
        if (!runs_.empty() && runs_.back().attributes == run.attributes)
            runs_.back().range.length += run.range.length;
        else
            runs_.push_back(run);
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
            return run.attributes;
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
        if (s < e) out.runs_.push_back({{s - start, e - s}, run.attributes});
    }
    for (auto& a : attachments_)
        if (a.index >= start && a.index < end) out.attachments_.push_back({a.index - start, a.image, a.bounds});
    out.normalize();
    return out;
}

void AttributedString::normalize() {
    std::vector<Run> merged;
    for (auto& run : runs_) {
        if (run.range.length <= 0) continue;
        if (!merged.empty() && merged.back().attributes == run.attributes &&
            merged.back().range.end() == run.range.location)
            merged.back().range.length += run.range.length;
        else
            merged.push_back(run);
    }
    runs_ = std::move(merged);
}

}  // namespace ui
