#pragma once
// Text that came from outside (store keys and values, file names, script names) may hold any bytes.
// These turn it into text every reader can take: valid UTF-8 stays as it is, and every byte that
// is not part of a valid sequence becomes the four characters "\xNN", so nothing is lost from view
// and no JSON writer or terminal is handed bytes it cannot take.
#include <string>
#include <string_view>

namespace platform {

/// True when `text` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// `text` with each byte outside a valid UTF-8 sequence written as "\xNN" (upper-case hex).
std::string EscapeInvalidUtf8(std::string_view text);

/// As EscapeInvalidUtf8, and control characters other than tab (NUL, escape sequences, line
/// breaks inside one message) written as "\xNN" too: one log line stays one readable line.
std::string EscapeForLog(std::string_view text);

}  // namespace platform
