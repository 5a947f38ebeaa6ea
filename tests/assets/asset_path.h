#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The committed pictures, as the game and the desktop packages take them.
inline std::filesystem::path assetPath(const std::string& name) {
    return std::filesystem::path(LAPKOR_ASSETS_DIR) / name;
}

inline std::vector<unsigned char> readAsset(const std::string& name) {
    std::ifstream file(assetPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
