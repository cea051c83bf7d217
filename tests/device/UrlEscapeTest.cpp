/*
 * Checks that UrlEscape keeps letters, digits, "-", "_" and ".", turns a space into "+", and
 * writes other bytes as "%" with two lower-case hex digits, so "é" gives %c3%a9.
 */
#include "platform/device/UrlEscape.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UrlEscapeTest, Table) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-_.", "AZaz09-_."},
      {"Hey Guys! Check out my score: ", "Hey+Guys%21+Check+out+my+score%3a+"},
      {"&amp;", "%26amp%3b"},
      {"a=b&c?d/e#f", "a%3db%26c%3fd%2fe%23f"},
      {"~*'()", "%7e%2a%27%28%29"},
      {"+%", "%2b%25"},
      {"é", "%c3%a9"},
      {"日本", "%e6%97%a5%e6%9c%ac"},
      {"😀", "%f0%9f%98%80"},
      {"tab\there\nnew", "tab%09here%0anew"},
      {"en", "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlEscape(c.in), c.out) << '"' << c.in << '"';
  // The explicit length keeps the zero byte inside the view; without it the text would end after
  // "a".
  EXPECT_EQ(UrlEscape(std::string_view("a\0b", 3)), "a%00b");
  EXPECT_EQ(UrlEscape("\xff\x80"), "%ff%80") << "bytes are escaped as they are, valid UTF-8 or not";
}

}  // namespace
}  // namespace platform
