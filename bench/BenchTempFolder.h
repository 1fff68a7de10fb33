#pragma once
// A fresh folder under the system's temporary directory for one benchmark run's data, removed with the object.

#include <filesystem>
#include <stdlib.h>
#include <string>

struct BenchTempFolder {
    BenchTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallowmere-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchTempFolder() { std::filesystem::remove_all(path); }
    BenchTempFolder(const BenchTempFolder&) = delete;
    BenchTempFolder& operator=(const BenchTempFolder&) = delete;
    std::filesystem::path path;
};
