// The one windows-1250 converter: both directions read the same table.
#include "shop/czech.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Czech, EveryByteWithACharacterComesBackAsItself) {
  int undefined = 0;
  for (int b = 1; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = shop::utf8_of_cp1250(byte);
    if (utf8 == "\xEF\xBF\xBD") {
      ++undefined;
      EXPECT_EQ(shop::cp1250(utf8), "?") << b;
      continue;
    }
    EXPECT_EQ(shop::cp1250(utf8), byte) << b;
  }
  EXPECT_EQ(undefined, 5);  // 0x81, 0x83, 0x88, 0x90, 0x98
}

TEST(Czech, CharactersWithoutAByteAndBrokenUtf8BecomeQuestionMarks) {
  EXPECT_EQ(shop::cp1250("Příčina: „Vše“ – 5×"), "P\xF8\xED\xE8ina: \x84V\x9A\x65\x93 \x96 5\xD7");
  EXPECT_EQ(shop::cp1250("€ ñ 日 😀"), "\x80 ? ? ?");
  EXPECT_EQ(shop::cp1250("\xC1\x81"), "?");  // an overlong 'A'
  EXPECT_EQ(shop::cp1250("a\x80z"), "a?z");  // a stray continuation byte
}

}  // namespace
