#pragma once
// A reference to a named asset of the content library (a template, a data asset, a sprite...). Resolved when
// content loads; an unknown name is a load error, so a set AssetRef always holds its asset.

#include <memory>
#include <string>

namespace engine {

template <class T> class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string name, std::shared_ptr<const T> asset) : m_name(std::move(name)), m_asset(std::move(asset)) {}

    const T* Get() const { return m_asset.get(); }
    const T* operator->() const { return m_asset.get(); }
    const T& operator*() const { return *m_asset; }
    explicit operator bool() const { return m_asset != nullptr; }
    const std::string& Name() const { return m_name; }
    const std::shared_ptr<const T>& Shared() const { return m_asset; }

private:
    std::string m_name;
    std::shared_ptr<const T> m_asset;
};

}  // namespace engine
