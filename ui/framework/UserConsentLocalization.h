#pragma once
// The texts of the consent dialogs and the privacy window in every language the game ships, a data asset:
//
//   {"data": "UserConsentLocalization", "values": {"m_defaultLanguage": "en", "m_languages": [
//       {"iso": "en", "title": "...", "body": "...", "accept": "...", "decline": "...", ...}]}}
//
// The current language is the system's (LC_ALL, LC_MESSAGES or LANG: "de_DE.UTF-8" → "de") when the asset has it,
// else the default.

#include "engine/content/FieldsFwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct DecodeContext;
}

namespace game {

struct UserConsentTexts {
    static void Describe(engine::Fields<UserConsentTexts>& f);
    std::string iso;             // two lower-case letters
    std::string title;           // the consent dialog
    std::string body;
    std::string accept;
    std::string decline;
    std::string privacyTitle;    // the privacy window
    std::string privacyBody;
    std::string privacyAccept;
    std::string bannerText;      // the privacy banner
    std::string bannerButton;
};

class UserConsentLocalization {
public:
    static void Describe(engine::Fields<UserConsentLocalization>& f);
    std::string m_defaultLanguage = "en";
    std::vector<UserConsentTexts> m_languages;

    // Chooses the language for a system locale ("de_DE.UTF-8", "fr", "" …), falling back to the default.
    void SelectLanguage(std::string_view systemLocale);
    // The locale of this process (LC_ALL, LC_MESSAGES, then LANG), "" when none is set.
    static std::string SystemLocale();

    const UserConsentTexts& Current() const { return m_languages[m_current]; }
    const std::string& CurrentLanguageIso() const { return Current().iso; }

    void Link(engine::DecodeContext& context);

private:
    size_t m_current = 0;
};

}  // namespace game
