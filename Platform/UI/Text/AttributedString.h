#pragma once
// Text with attributes over UTF-16 ranges (font, colour, kerning, paragraph
// style, links, image attachments). A plain value.
//
// Runs share their attribute sets: a set is immutable once made, and runs,
// copies and substrings with the same attributes hold one set between them,
// so a long document of many runs costs a few words a run rather than a whole
// set of attributes each.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/TextAttributes.h"

namespace ui {

class Image;

class PLATFORM_UI_API AttributedString {
public:
    class Run {
    public:
        Run(TextRange range, std::shared_ptr<const TextAttributes> attributes);
        TextRange range;
        const TextAttributes& attributes() const { return *attributes_; }
        const std::shared_ptr<const TextAttributes>& sharedAttributes() const { return attributes_; }
        void setAttributes(std::shared_ptr<const TextAttributes> attributes);
        bool hasAttributesOf(const Run& other) const {
            return attributes_ == other.attributes_ || *attributes_ == *other.attributes_;
        }
        bool operator==(const Run& other) const { return range == other.range && hasAttributesOf(other); }

    private:
        std::shared_ptr<const TextAttributes> attributes_;  // never null
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});
    // The text with runs given in order (each holding its attributes, shared or not). Runs are clamped to the
    // text; what no run covers takes no attributes, and neighbours with equal attributes merge.
    static AttributedString withRuns(std::string text, std::vector<Run> runs);
    // A one-character string showing an image inline (U+FFFC).
    static AttributedString attachment(std::shared_ptr<Image> image, Rect bounds = {});

    const std::string& string() const { return text_; }
    int length() const { return length_; }
    bool empty() const { return text_.empty(); }

    // Adds (merges) attributes over a range, clamped to the text.
    void addAttributes(const TextAttributes& attributes, TextRange range);
    // Replaces the attributes over a range.
    void setAttributes(const TextAttributes& attributes, TextRange range);
    void append(const AttributedString& other);
    // The attributes at a UTF-16 index and the run's range.
    TextAttributes attributesAt(int index, TextRange* effectiveRange = nullptr) const;
    // Runs covering the whole text, in order, neighbours with equal attributes merged.
    const std::vector<Run>& runs() const { return runs_; }
    AttributedString substring(TextRange range) const;

    struct Attachment {
        int index;
        std::shared_ptr<Image> image;
        Rect bounds;
        bool operator==(const Attachment&) const = default;
    };
    const std::vector<Attachment>& attachments() const { return attachments_; }

    bool operator==(const AttributedString&) const = default;

private:
    void normalize();
    std::string text_;
    int length_ = 0;
    std::vector<Run> runs_;
    std::vector<Attachment> attachments_;
};

}  // namespace ui
