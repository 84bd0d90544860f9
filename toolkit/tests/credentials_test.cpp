#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_credentials_validator.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Name_Case {
  std::string name;
  bool with_validator;
  uint32_t status;
  const char *message;  // nil: not checked
};

KOF_Widestring *wide(const std::string &text) {
  KOF_Widestring *w = (new KOF_Widestring)->KOF_init();
  w->KOF_copy_characters_length(text.data(), uint32_t(text.size()));
  return w;
}

std::string wide_text(KOF_Widestring *w) { return w->KOF_utf8_value(); }

// Characters a user name may hold, cycled to the length asked for.
std::string name_of_length(size_t length, bool printable) {
  const std::string plain = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::string marks = "!#$%&'()*+,-.:;<=>?@[]^_`{|}~\"";
  const std::string &pool = printable ? marks + plain : plain;
  std::string text;
  for (size_t i = 0; i < length; ++i) text += pool[(i * 7) % pool.size()];
  return text;
}

}  // namespace

TEST(CredentialRules, UserNamesGiveTheirStatusAndMessage) {
  const std::string at_message = "The login name must be a valid email address or contain no @ characters.";
  const Name_Case cases[] = {
      {"", false, 203, "The user name must not be empty."},
      {"ab", false, 1, "The user name must have at least three characters."},
      {"abc", false, 0, ""},
      {std::string(60, 'n'), false, 0, ""},
      {std::string(61, 'n'), false, 206, "The user name must have 60 characters or less."},
      {"ab cd", false, 204, "A space character is not a valid character for the user name."},
      {"ab/cd", false, 204, "The character: / is not a valid character for the user name."},
      {"@abc", false, 205, "The email address name is empty."},
      {"a@@bc", false, 204, at_message.c_str()},
      {"first.last@example.com", true, 3, at_message.c_str()},
      {"first.last@example.com", false, 2, at_message.c_str()},
      {"name@nodot", true, 2, at_message.c_str()},
  };
  for (const Name_Case &c : cases) {
    ZQ_Ref<KOF_String> name(owned(c.name));
    ZQ_Ref<KOF_String> message(owned("stale"));
    ZQ_Ref<KOT_Email_Address_Validator> validator((new KOT_Email_Address_Validator)->KOF_init());
    EXPECT_EQ(KOT_check_user_name(name.get(), message.get(), c.with_validator ? validator.get() : nullptr), c.status) << c.name;
    if (c.message) {
      EXPECT_EQ(KOF_text(message.get()), c.message) << c.name;
    }
  }
  ZQ_Ref<KOF_String> name(owned("ab"));
  EXPECT_EQ(KOT_check_user_name(name.get(), nullptr, nullptr), 1u);
}

TEST(CredentialRules, PasswordsGiveTheirStatusAndMessage) {
  const Name_Case cases[] = {
      {"", false, 203, "The password must not be empty."},
      {std::string(7, 'p'), false, 1, "The password must have at least eight characters."},
      {std::string(8, 'p'), false, 0, ""},
      {"a/b\\c@d~" + std::string(24, 'p'), false, 0, ""},
      {std::string(33, 'p'), false, 206, "The password must have 32 characters or less."},
      {"pass word", false, 204, "A space character is not a valid character for the password."},
      {"pass\tword", false, 204, "The character: \t is not a valid character for the password."},
  };
  for (const Name_Case &c : cases) {
    ZQ_Ref<KOF_String> password(owned(c.name));
    ZQ_Ref<KOF_String> message(owned("stale"));
    EXPECT_EQ(KOT_check_password(password.get(), message.get()), c.status) << c.name;
    EXPECT_EQ(KOF_text(message.get()), c.message) << c.name;
  }
}

TEST(CredentialRules, EmailAddressesAndTheirProviders) {
  const struct {
    const char *address;
    uint32_t status;
    int32_t provider;
  } cases[] = {
      {"first.last@mail.example.com", 0, -1},
      {"someone@icloud.com", 0, 1},
      {"someone@quorvel.org", 0, 3},
      {"", 101, -1},
      {"a@.example.com", 102, -1},
      {"a@example..com", 102, -1},
      {"a@examplecom", 102, -1},
      {"a@example.com.", 102, -1},
      {"@example.com", 102, -1},
      {"a@", 102, -1},
      {"a@b@example.com", 102, -1},
      {"a/b@example.com", 102, -1},
      {"a b@example.com", 102, -1},
  };
  ZQ_Ref<KOT_Email_Address_Validator> validator((new KOT_Email_Address_Validator)->KOF_init());
  for (const auto &c : cases) {
    ZQ_Ref<KOF_String> address(owned(c.address));
    EXPECT_EQ(validator->KOT_validate_email_address(address.get()), c.status) << c.address;
    EXPECT_EQ(validator->get_KOT_email_status(), c.status) << c.address;
    EXPECT_EQ(validator->get_KOT_email_provider_index(), c.provider) << c.address;
  }
}

TEST(CredentialScrambler, EveryUserNameLengthRoundTripsInBothVariants) {
  KOT_init_credentials_module(1);
  ZQ_Ref<KOF_String> scrambled(owned(""));
  ZQ_Ref<KOF_String> back(owned(""));
  for (uint32_t variant = 1; variant <= 2; ++variant) {
    for (size_t length = 1; length <= 60; ++length) {
      std::string plain = name_of_length(length, variant == 2);
      ZQ_Ref<KOF_String> name(owned(plain));
      KOT_scramble_user_name(scrambled.get(), name.get(), variant);
      ASSERT_EQ(scrambled->length, 65u) << variant << " " << length;
      EXPECT_EQ(scrambled->characters[0], variant == 1 ? 'a' : 'b');
      if (length >= 8) {
        EXPECT_EQ(KOF_text(scrambled.get()).find(plain), std::string::npos) << plain;
      }
      KOT_unscramble_user_name(back.get(), scrambled.get());
      EXPECT_EQ(KOF_text(back.get()), plain) << variant << " " << length;
    }
  }
  // The login's names are the same functions.
  ZQ_Ref<KOF_String> name(owned("user@example.com"));
  KOT_encode_login_name(scrambled.get(), name.get(), 2);
  KOT_decode_login_name(back.get(), scrambled.get());
  EXPECT_EQ(KOF_text(back.get()), "user@example.com");
}

TEST(CredentialScrambler, PasswordsRoundTripWithinTheirVariantsLimit) {
  ZQ_Ref<KOF_String> scrambled(owned(""));
  ZQ_Ref<KOF_String> back(owned(""));
  ZQ_Ref<KOF_String> longest(owned(std::string("Pw0!/\\ ~") + std::string(24, 'z')));
  KOT_scramble_password(scrambled.get(), longest.get(), 2);
  KOT_unscramble_password(back.get(), scrambled.get());
  EXPECT_EQ(KOF_text(back.get()), KOF_text(longest.get()));
  ZQ_Ref<KOF_String> letters(owned(name_of_length(32, false)));
  KOT_encode_login_password(scrambled.get(), letters.get(), 1);
  KOT_decode_login_password(back.get(), scrambled.get());
  EXPECT_EQ(KOF_text(back.get()), KOF_text(letters.get()));
  // 33 characters pass the scrambler but not the first variant's limit.
  ZQ_Ref<KOF_String> too_long(owned(name_of_length(33, false)));
  KOT_scramble_password(scrambled.get(), too_long.get(), 1);
  EXPECT_EQ(scrambled->length, 65u);
  KOT_unscramble_password(back.get(), scrambled.get());
  EXPECT_EQ(back->length, 0u);
  // The second variant carries passwords up to the user-name limit.
  KOT_scramble_password(scrambled.get(), too_long.get(), 2);
  KOT_unscramble_password(back.get(), scrambled.get());
  EXPECT_EQ(KOF_text(back.get()), KOF_text(too_long.get()));
}

TEST(CredentialScrambler, MalformedInputUnscramblesToEmptyAndBadVariantsChangeNothing) {
  ZQ_Ref<KOF_String> name(owned("someone"));
  ZQ_Ref<KOF_String> scrambled(owned(""));
  KOT_scramble_user_name(scrambled.get(), name.get(), 1);
  const std::string good = KOF_text(scrambled.get());
  ZQ_Ref<KOF_String> back(owned("stale"));
  const std::string bad[] = {good.substr(0, 64), good + "x", "c" + good.substr(1), std::string(65, 'b')};
  for (const std::string &text : bad) {
    ZQ_Ref<KOF_String> input(owned(text));
    KOT_unscramble_user_name(back.get(), input.get());
    EXPECT_EQ(back->length, 0u) << text;
    KOT_unscramble_password(back.get(), input.get());
    EXPECT_EQ(back->length, 0u) << text;
  }
  ZQ_Ref<KOF_String> empty(owned(""));
  KOT_scramble_user_name(scrambled.get(), empty.get(), 2);
  EXPECT_EQ(scrambled->length, 0u);
  ZQ_Ref<KOF_String> target(owned("untouched"));
  KOT_scramble_user_name(target.get(), name.get(), 3);
  KOT_scramble_password(target.get(), name.get(), 0);
  EXPECT_EQ(KOF_text(target.get()), "untouched");
}

TEST(CredentialTokens, RandomTokensKeepTheirLengthAndAlphabet) {
  std::set<uint32_t> lengths;
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    char buffer[KOT_TOKEN_CAPACITY];
    uint32_t n = KOT_random_token(buffer);
    ASSERT_GE(n, 8u);
    ASSERT_LE(n, 16u);
    for (uint32_t k = 0; k < n; ++k) ASSERT_TRUE(isalnum(uint8_t(buffer[k]))) << buffer[k];
    lengths.insert(n);
    seen.insert(std::string(buffer, n));
    n = KOT_random_printable_token(buffer);
    ASSERT_GE(n, 8u);
    ASSERT_LE(n, 16u);
    for (uint32_t k = 0; k < n; ++k) ASSERT_TRUE(buffer[k] >= 32 && buffer[k] <= 126);
  }
  EXPECT_EQ(lengths.size(), 9u);
  EXPECT_EQ(seen.size(), 300u);
}

TEST(CredentialsValidator, AppliesTheKindsRuleAndExplainsIt) {
  ZQ_Ref<KOT_Credentials_Validator> names((new KOT_Credentials_Validator)->KOF_init());
  names->set_KOT_kind(KOT_CREDENTIALS_USER_NAME);
  names->set_KOT_empty_allowed(1);
  ZQ_Ref<KOF_Widestring> empty(wide(""));
  EXPECT_EQ(names->KOT_validate_text_value_context(nullptr, nullptr), 0u);
  EXPECT_EQ(names->KOT_validate_text_value_context(empty.get(), nullptr), 0u);
  EXPECT_EQ(names->get_KOT_email_status(), 101u);
  names->set_KOT_empty_allowed(0);
  EXPECT_EQ(names->KOT_validate_text_value_context(nullptr, nullptr), 203u);
  ZQ_Ref<KOF_Widestring> address(wide("someone@icloud.com"));
  EXPECT_EQ(names->KOT_validate_text_value_context(address.get(), nullptr), 3u);
  EXPECT_EQ(names->get_KOT_email_status(), 0u);
  EXPECT_EQ(names->get_KOT_email_provider_index(), 1);
  EXPECT_EQ(wide_text(names->get_KOF_result_text()), "someone@icloud.com");

  ZQ_Ref<KOT_Credentials_Validator> passwords((new KOT_Credentials_Validator)->KOF_init());
  passwords->set_KOT_kind(KOT_CREDENTIALS_PASSWORD);
  ZQ_Ref<KOF_Widestring> advice(wide(""));
  ZQ_Ref<KOF_Widestring> short_one(wide("short"));
  EXPECT_EQ(passwords->KOT_validate_text_value_context(short_one.get(), nullptr), 1u);
  passwords->KOT_write_validation_text_context(advice.get(), nullptr);
  EXPECT_EQ(wide_text(advice.get()), "The password must have at least eight characters.");
  ZQ_Ref<KOF_Widestring> good(wide("long enough"));
  EXPECT_EQ(passwords->KOT_validate_text_value_context(good.get(), nullptr), 204u);
  ZQ_Ref<KOF_Widestring> fine(wide("longenough"));
  EXPECT_EQ(passwords->KOT_validate_text_value_context(fine.get(), nullptr), 0u);
  passwords->KOT_write_validation_text_context(advice.get(), nullptr);
  EXPECT_EQ(wide_text(advice.get()),
            "The password must contain only alphanumeric characters without whitespace and be between 8 and 32 "
            "characters.");

  // Through the text fields' protocol: the same rule and its advice.
  KOT_Validator *protocol = passwords.get();
  EXPECT_EQ(protocol->KOT_validate_input_context(short_one.get(), nullptr), 1u);
  protocol->KOT_write_input_advice_into_context(advice.get(), nullptr);
  EXPECT_EQ(wide_text(advice.get()), "The password must have at least eight characters.");

  ZQ_Ref<KOT_Credentials_Validator> unknown((new KOT_Credentials_Validator)->KOF_init());
  EXPECT_EQ(unknown->KOT_validate_text_value_context(fine.get(), nullptr), 201u);
}

TEST(CredentialHelpers, Base64AndSecretCompare) {
  const struct {
    const char *in, *out;
  } vectors[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  char out[16];
  for (const auto &v : vectors) {
    uint32_t n = KOT_base64_encode(reinterpret_cast<const uint8_t *>(v.in), uint32_t(strlen(v.in)), out, sizeof out);
    EXPECT_EQ(std::string(out, n), v.out);
  }
  EXPECT_EQ(KOT_base64_encode(reinterpret_cast<const uint8_t *>("foobar"), 6, out, 8), 0u);
  EXPECT_EQ(KOT_base64_encode(reinterpret_cast<const uint8_t *>("foobar"), 6, out, 9), 8u);
  EXPECT_TRUE(KOT_secrets_match("secret", 6, "secret", 6));
  EXPECT_FALSE(KOT_secrets_match("secret", 6, "secreT", 6));
  EXPECT_FALSE(KOT_secrets_match("secret", 6, "secrets", 7));
  EXPECT_FALSE(KOT_secrets_match("", 0, "", 0));
}
