#pragma once
#include <string>
#include <string_view>

namespace platform {

/// Escapes text for a URL query value: ASCII letters, digits and '-', '_', '.' stay; a space becomes
/// '+'; every other byte of the UTF-8 text becomes '%' and two lower-case hex digits ("é" -> "%c3%a9").
/// '~' and '*' are escaped too: '*' is reserved, and '%7e' means the same as '~' to every URL reader,
/// so one short list of bytes left alone makes the output the same whatever reads it.
std::string UrlEscape(std::string_view utf8);

}  // namespace platform
