#pragma once
// Links inside downloaded legal documents open only when they are web or mail addresses: a document must not be
// able to dial, text or start anything else on the user's behalf.

#include <string>

bool isOpenableLegalLink(const std::string& url);
