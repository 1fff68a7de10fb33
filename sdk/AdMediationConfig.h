#pragma once
// What the ad mediation SDK reports about itself once it has initialised: the country and the values of the remote
// test variables this user is given (name → text).

#include <map>
#include <string>

namespace sdk {

class AdMediationConfig {
public:
    explicit AdMediationConfig(std::string countryCode, std::map<std::string, std::string> testVariables = {})
        : m_countryCode(std::move(countryCode)), m_testVariables(std::move(testVariables)) {}
    const std::string& CountryCode() const { return m_countryCode; }   // two letters, upper case
    // The value of a test variable, or null when this user has none.
    const std::string* TestVariable(const std::string& name) const {
        auto it = m_testVariables.find(name);
        return it == m_testVariables.end() ? nullptr : &it->second;
    }

private:
    std::string m_countryCode;
    std::map<std::string, std::string> m_testVariables;
};

}  // namespace sdk
