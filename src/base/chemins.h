// Paths as the program keeps them, and as the system takes them.
//
// Inside the program a path is a std::string of UTF-8 bytes (on Linux: the bytes of the name as
// they are, whatever they hold). On Windows the file system names files in UTF-16, and a narrow
// string handed to the standard library or the C runtime is read in the ANSI code page, which
// cannot hold œ, € or ’ in every setting and nothing outside its 256 characters; so every path
// reaches the system through these two conversions, never through a narrow string.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace brenvale {

// The path for the system calls: on Windows decoded from UTF-8 to UTF-16 (throws
// std::filesystem::filesystem_error on bytes that are not UTF-8), elsewhere the bytes as they are.
inline std::filesystem::path Chemin_Systeme(std::string_view texte)
{
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
        return std::filesystem::path(std::u8string(texte.begin(), texte.end()));
    } else {
        return std::filesystem::path(std::string(texte));
    }
}

// The path as the program keeps it: UTF-8 on Windows, the bytes as they are elsewhere.
inline std::string Texte_Chemin(const std::filesystem::path& chemin)
{
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
        const std::u8string texte = chemin.u8string();
        return std::string(texte.begin(), texte.end());
    } else {
        return chemin.string();
    }
}

}  // namespace brenvale
