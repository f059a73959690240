/*
 * Looks up a package resource as raw bytes and passes them, viewed in place as characters, to the
 * platform's RTF reader, stopping early when there are no bytes.
 */
#include "Kestrova/UI/Extensions/RichTextResources.h"

#include <string_view>

#include "Platform/UI/Text/RichTextReader.h"

std::optional<ui::AttributedString> readFromRTF(const std::string& resourceName, const platform::Bundle& bundle) {
    auto bytes = bundle.data(resourceName, "rtf");
    if (!bytes) return std::nullopt;
    return platform::RichTextReader::read(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}
