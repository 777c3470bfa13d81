// Tests of text as players type it: characters counted, control characters found, the trace's form.
#include "simulation/base/utf8_text.h"

#include "simulation/base/fatal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kavro {
namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(Utf8Text, CountsCharactersAndRefusesWhatIsNotUtf8) {
  // No value means the text is not valid UTF-8, which differs from 0, the count of a valid empty
  // text. The euro sign and the emoji take 3 + 4 bytes but count as 2.
  const struct {
    std::string text;
    std::optional<std::size_t> characters;
  } cases[] = {
      {"", 0},
      {"Ada Works", 9},
      {"\xC3\xA9", 1},  // é
      {repeated("\xC3\xA9", 21), 21},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", 2},  // € and an emoji
      {"\xC3", std::nullopt},               // cut short
      {"\xC3\x28", std::nullopt},           // not a continuation byte
      {"\xC0\xAF", std::nullopt},           // overlong /
      {"\xED\xA0\x80", std::nullopt},       // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt},   // past U+10FFFF
      {"\xFF", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_characters(c.text), c.characters) << c.text;
}

TEST(Utf8Text, FindsControlCharactersOfEveryRange) {
  // The text with a zero byte needs its length of 3, or the string would end at "a". The last two
  // are U+0085 and U+009B, controls that take two bytes in UTF-8.
  for (const std::string& text :
       {std::string("a\nb"), std::string("\x1B[2J"), std::string("a\0b", 3), std::string("\x7F"), std::string("tab\t"),
        std::string("\xC2\x85"), std::string("\xC2\x9B")}) {
    EXPECT_TRUE(has_control_character(text)) << text;
  }
  // U+00A0 is the first character past the controls U+0080 to U+009F. A lone bad byte does not
  // count as a control.
  for (const char* text : {"Ada & Sons (2)", "\xC2\xA0", "\xC3\xA9t\xC3\xA9", "\xFF"}) {
    EXPECT_FALSE(has_control_character(text)) << text;
  }
}

TEST(Utf8Text, TheTraceShowsControlsBackslashesAndBadBytesEscaped) {
  // Backslashes are doubled so that a typed \x07 can't pass for an escaped byte. The literal
  // before "2J" is split because the hex escape would otherwise take in the 2.
  const struct {
    std::string text;
    std::string traced;
  } cases[] = {
      {"Ada \xC3\xA9", "Ada \xC3\xA9"},
      {"\x1B]0;pwned\x07", "\\x1B]0;pwned\\x07"},
      {"A\nCompany 9: forged", "A\\x0ACompany 9: forged"},
      {"back\\slash", "back\\\\slash"},
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},
      {"bad \xFF\xC3", "bad \\xFF\\xC3"},
  };
  for (const auto& c : cases) EXPECT_EQ(trace_text(c.text), c.traced);
}

TEST(Utf8TextDeathTest, AFatalMessageIsPrintedEscaped) {
  // The fatal call runs in a child process, whose exit code and error output are checked. The
  // expected text is a regular expression, so a printed backslash takes four in the source.
  EXPECT_EXIT(fatal("cannot read /data/\x1B]0;x\x07/simulation"), ::testing::ExitedWithCode(1),
              "cannot read /data/\\\\x1B\\]0;x\\\\x07/simulation");
}

}  // namespace
}  // namespace kavro
