// Outside text of any bytes made fit for JSON and for one log line, losing nothing from view.
#include "platform/core/TextBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

struct BytesCase {
  const char* name;
  // A std::string keeps its length, so the case with a zero byte after the "a" reaches the
  // functions whole. A plain C string would end there.
  std::string in;
  bool valid;
  std::string escaped;  // EscapeInvalidUtf8
  std::string logged;   // EscapeForLog
};

TEST(TextBytesTest, InvalidBytesAndControlsBecomeVisibleEscapes) {
  // Each bad byte gets its own four-character escape, so the lone 0xC3 becomes \xC3. A tab passes
  // into the log form unchanged, while a newline becomes \x0A. The literal "\xe2\x9c" "a" is split
  // because the compiler would otherwise take the letter a as another hex digit.
  const BytesCase cases[] = {
      {"plain", "TOTALCOINS", true, "TOTALCOINS", "TOTALCOINS"},
      {"two, three and four bytes", "é✓😀", true, "é✓😀", "é✓😀"},
      {"a lone continuation", "a\x80z", false, "a\\x80z", "a\\x80z"},
      {"0xFF and 0xFE", "\xff\xfe", false, "\\xFF\\xFE", "\\xFF\\xFE"},
      {"a sequence cut short at the end", "ok\xc3", false, "ok\\xC3", "ok\\xC3"},
      {"a sequence cut short by ASCII", "\xe2\x9c" "a", false, "\\xE2\\x9Ca", "\\xE2\\x9Ca"},
      {"overlong slash", "\xc0\xaf", false, "\\xC0\\xAF", "\\xC0\\xAF"},
      {"overlong three bytes", "\xe0\x80\xaf", false, "\\xE0\\x80\\xAF", "\\xE0\\x80\\xAF"},
      {"a surrogate", "\xed\xa0\x80", false, "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},
      {"the largest code point", "\xf4\x8f\xbf\xbf", true, "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"controls are valid text but not one log line", "a\0b\n\x1b[2Jc\td\x7f"s, true, "a\0b\n\x1b[2Jc\td\x7f"s,
       "a\\x00b\\x0A\\x1B[2Jc\td\\x7F"},
      {"empty", "", true, "", ""},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.in), c.valid);
    EXPECT_EQ(EscapeInvalidUtf8(c.in), c.escaped);
    EXPECT_EQ(EscapeForLog(c.in), c.logged);
    // Escapes are plain ASCII, so even input made only of bad bytes must come out as valid UTF-8.
    EXPECT_TRUE(IsValidUtf8(EscapeInvalidUtf8(c.in))) << "the escaped form is text";
  }
}

}  // namespace
}  // namespace platform
