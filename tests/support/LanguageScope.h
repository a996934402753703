#pragma once

#include "core/platform/UiLanguage.h"

namespace orvane::test {

// Shows texts in `language` while it lives; the test main's English afterwards.
class LanguageScope
{
public:
    explicit LanguageScope(UiLanguage::Language language) { UiLanguage::shared().setLanguage(language); }
    ~LanguageScope() { UiLanguage::shared().setLanguage(UiLanguage::Language::English); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

} // namespace orvane::test
