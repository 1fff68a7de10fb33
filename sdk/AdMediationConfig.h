#pragma once
// What the ad mediation SDK reports about itself once it has initialised.

#include <string>

namespace sdk {

class AdMediationConfig {
public:
    explicit AdMediationConfig(std::string countryCode) : m_countryCode(std::move(countryCode)) {}
    const std::string& CountryCode() const { return m_countryCode; }   // two letters, upper case

private:
    std::string m_countryCode;
};

}  // namespace sdk
