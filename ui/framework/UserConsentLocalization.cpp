/*
 * Checks the consent texts while their asset loads and picks the entry to show. Link goes through
 * the list entry by entry, opening a decode scope for each level so that a failure names the exact
 * index and field, and then selects a language and compares it with the default. SelectLanguage
 * only moves an index, which Current uses without a range check, so the list must not shrink after
 * a selection.
 */
#include "ui/framework/UserConsentLocalization.h"

#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"

#include <cstdlib>

namespace game {
namespace {

constexpr size_t kMaxLanguages = 64;
constexpr size_t kMaxTextLength = 4000;   // bytes of UTF-8

// Compares with ASCII ranges, so the C locale plays no part; "De" and "deu" are both refused.
bool IsIso(std::string_view code) {
    return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

}  // namespace

void UserConsentTexts::Describe(engine::Fields<UserConsentTexts>& f) {
    f("iso", &UserConsentTexts::iso)("title", &UserConsentTexts::title)("body", &UserConsentTexts::body)(
        "accept", &UserConsentTexts::accept)("decline", &UserConsentTexts::decline)(
        "privacyTitle", &UserConsentTexts::privacyTitle)("privacyBody", &UserConsentTexts::privacyBody)(
        "privacyAccept", &UserConsentTexts::privacyAccept)("bannerText", &UserConsentTexts::bannerText)(
        "bannerButton", &UserConsentTexts::bannerButton);
}

void UserConsentLocalization::Describe(engine::Fields<UserConsentLocalization>& f) {
    f("m_defaultLanguage", &UserConsentLocalization::m_defaultLanguage)(
        "m_languages", &UserConsentLocalization::m_languages);
}

void UserConsentLocalization::Link(engine::DecodeContext& context) {
    {
        engine::DecodeContext::Scope languages(context, "m_languages");
        if (m_languages.empty() || m_languages.size() > kMaxLanguages) {
            context.Fail("expected 1 to " + std::to_string(kMaxLanguages) + " languages");
        }
        for (size_t i = 0; i < m_languages.size(); ++i) {
            engine::DecodeContext::Scope entry(context, i);
            const UserConsentTexts& texts = m_languages[i];
            if (!IsIso(texts.iso)) {
                engine::DecodeContext::Scope field(context, "iso");
                context.Fail("expected a two-letter lower-case language code");
            }
            // Compares with earlier entries only, so a repeated code is reported at its second
            // place; 64 languages need at most 2016 comparisons.
            for (size_t j = 0; j < i; ++j) {
                if (m_languages[j].iso == texts.iso) context.Fail("language \"" + texts.iso + "\" is listed twice");
            }
            // The names repeat the keys given in Describe, so that the failure path reads as the
            // asset is written.
            const std::pair<const char*, const std::string*> fields[] = {
                {"title", &texts.title},         {"body", &texts.body},
                {"accept", &texts.accept},       {"decline", &texts.decline},
                {"privacyTitle", &texts.privacyTitle}, {"privacyBody", &texts.privacyBody},
                {"privacyAccept", &texts.privacyAccept}, {"bannerText", &texts.bannerText},
                {"bannerButton", &texts.bannerButton}};
            for (const auto& [name, text] : fields) {
                if (text->empty() || text->size() > kMaxTextLength) {
                    engine::DecodeContext::Scope field(context, name);
                    context.Fail("expected a text of 1 to " + std::to_string(kMaxTextLength) + " bytes");
                }
            }
        }
    }
    SelectLanguage("");
    if (Current().iso != m_defaultLanguage) {
        engine::DecodeContext::Scope field(context, "m_defaultLanguage");
        context.Fail("the default language \"" + m_defaultLanguage + "\" has no texts");
    }
}

void UserConsentLocalization::SelectLanguage(std::string_view systemLocale) {
    // A shorter string is taken whole: "C" stays "C" and "POSIX" becomes "PO", and IsIso turns
    // both down below.
    const std::string_view wanted = systemLocale.substr(0, 2);
    // Stays 0 when no entry has the default code. Link finds that case by its comparison: with
    // "fr" as the default and only "en" and "de" listed, the selected code cannot equal "fr".
    size_t fallback = 0;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i].iso == m_defaultLanguage) fallback = i;
    }
    // Set before the search, so a locale without texts ends on the default and not on an earlier
    // selection.
    m_current = fallback;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        if (IsIso(wanted) && m_languages[i].iso == wanted) m_current = i;
    }
}

std::string UserConsentLocalization::SystemLocale() {
    // The first variable that is set wins, LC_ALL before the others; one set to nothing counts as
    // unset and the search goes on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return value;
    }
    return {};
}

}  // namespace game
