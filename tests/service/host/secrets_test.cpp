// Seat tokens, join codes, their hashes and comparison; the minute of wrong join codes.
#include "service/host/secrets.h"

#include <gtest/gtest.h>

#include <string>

#include "service/host/join_guard.h"

namespace kavro {
namespace {

TEST(SecretsTest, Sha256MatchesTheStandardsVectors) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks: the padding crosses into a second one.
  EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(SecretsTest, TokensAndCodesAreLongRandomAndOfTheirAlphabet) {
  const std::string token = new_seat_token();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(token, new_seat_token());
  const std::string code = new_join_code();
  EXPECT_EQ(code.size(), join_code_length);
  EXPECT_EQ(code.find_first_not_of(join_code_alphabet), std::string::npos);
}

TEST(SecretsTest, SameSecretNeedsEveryByteAndTheLength) {
  EXPECT_TRUE(same_secret("ABC234", "ABC234"));
  EXPECT_FALSE(same_secret("ABC235", "ABC234"));
  EXPECT_FALSE(same_secret("ABC23", "ABC234"));
  EXPECT_FALSE(same_secret("", ""));
}

TEST(JoinGuardTest, FiveWrongCodesAMinuteShutAnAddressOutForTheRestOfIt) {
  Join_guard guard;
  const auto start = Join_guard::Clock::time_point{} + std::chrono::hours(1);
  for (std::size_t i = 0; i < Join_guard::most_wrong_codes; ++i) {
    EXPECT_TRUE(guard.allows("10.0.0.5", start + std::chrono::seconds(i)));
    guard.record_wrong("10.0.0.5", start + std::chrono::seconds(i));
  }
  EXPECT_FALSE(guard.allows("10.0.0.5", start + std::chrono::seconds(30)));
  EXPECT_TRUE(guard.allows("10.0.0.6", start + std::chrono::seconds(30)));
  // A minute after the first wrong code, one more try is allowed.
  EXPECT_TRUE(guard.allows("10.0.0.5", start + std::chrono::seconds(60)));
}

}  // namespace
}  // namespace kavro
