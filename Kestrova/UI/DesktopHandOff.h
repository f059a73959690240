#pragma once
// What the person sees of a call that the app hands to the desktop: the desktop places it, not the app, so without
// a word nothing on screen would change. A short notice names the number that went; where no program takes the
// link, an alert shows the number with a button that copies it, so the person can call from another device.
// Mails go through the composer sheet, which shows what is sent and reports a refusal itself; once the desktop has
// taken one, the same notice says so. Main thread only.

#include <optional>
#include <string>
#include <vector>

namespace handoff {

// How long the notice of a taken hand-off stays.
inline constexpr double noticeDuration = 3.0;
inline constexpr const char* noticeIdentifier = "HandOffNotice";

// The number or address a "tel:", "tel://" or "mailto:" link names, as a person reads it; other text unchanged.
std::string shownTarget(const std::string& link);

// Places the call (through Utils::callFraudSpecialist, with its analytics) and shows how it went.
void call(const std::string& telephoneLink, const std::optional<std::string>& taggingScreenName = std::nullopt);

// The notice over the key window for a call taken, or the alert over the top screen for one refused.
void showCallOutcome(const std::string& number, bool taken);

// The notice for a mail the desktop's mail program took, naming its recipients.
void showMailHandedOff(const std::vector<std::string>& recipients);

}  // namespace handoff
