#pragma once
// What the game calls itself to the system: the window's title and the per-user data folder's names.
// Players' saved progress lives under the folder names, so they never change between versions.
#include <string_view>

namespace app {

inline constexpr std::string_view kWindowTitle = "Tarquel Dominoes";
inline constexpr std::string_view kDataOrganization = "Tarquel";
inline constexpr std::string_view kDataApplication = "Dominoes";

}  // namespace app
