#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/log/zqp_system_log.h"
#include "platform/net/zqp_tls.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_mail_client.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/tests/support/kot_fake_mail_server.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A self-signed certificate for an address and its key, as PEM files in a
// folder of the test's own.
struct Test_Certificate {
  ZQ_Temporary_Folder temporary{"quorvel-tls"};
  std::string folder, certificate, key;

  explicit Test_Certificate(const std::string &address) {
    folder = temporary.path();
    certificate = folder + "/server.pem";
    key = folder + "/server.key";
    EVP_PKEY *pkey = EVP_EC_gen("P-256");
    X509 *x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, pkey);
    X509_NAME *name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(address.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, x, x, nullptr, nullptr, 0);
    const std::string alternative = "IP:" + address;
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, alternative.c_str()},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(x, extension, -1);
      X509_EXTENSION_free(extension);
    }
    X509_sign(x, pkey, EVP_sha256());
    FILE *out = fopen(certificate.c_str(), "w");
    PEM_write_X509(out, x);
    fclose(out);
    out = fopen(key.c_str(), "w");
    PEM_write_PrivateKey(out, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    fclose(out);
    X509_free(x);
    EVP_PKEY_free(pkey);
  }
};

std::vector<std::string> g_mail_log;
std::mutex g_mail_log_lock;

void set(KOF_String *s, const std::string &text) { s->KOF_copy_c_string(KOF_C_String{text.data(), uint32_t(text.size())}); }

std::string base64(const std::string &text) {
  char out[256];
  uint32_t n = KOT_base64_encode(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), out, sizeof out);
  return std::string(out, n);
}

class MailClient : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    // New accounts store hashed passwords: the cheapest cost keeps tests quick.
    ZQP_set_password_hash_cost(1, 8192);
    prefs_ = (new KOT_Server_Preferences)->KOF_init();
    set(prefs_->service_name, "Quorvel Cloud");
    set(prefs_->mail_server_address, "127.0.0.1");
    set(prefs_->mail_server_domain, "example.com");
    set(prefs_->mail_account_full_name, "Quorvel");
    set(prefs_->mail_account_user_name, "robot");
    set(prefs_->mail_account_password, "robot-secret");
    message_ = (new KOT_Mail_Message)->KOF_init();
    set(message_->recipient, "someone@example.org");
    set(message_->subject, "Hello");
    set(message_->body, "First line\r\n.\r\n.hidden\r\nLast line\r\n");
    ZQP_set_system_log_sink([](const char *line) {
      std::lock_guard<std::mutex> hold(g_mail_log_lock);
      g_mail_log.emplace_back(line);
    });
  }

  void TearDown() override {
    if (HasFailure()) {
      std::lock_guard<std::mutex> hold(g_mail_log_lock);
      for (const std::string &line : g_mail_log) fprintf(stderr, "log: %s\n", line.c_str());
    }
    g_mail_log.clear();
    ZQP_set_system_log_sink(nullptr);
    ZQP_clock_use_real_time();
    message_->KOF_release();
    prefs_->KOF_release();
  }

  // The replies every step accepts with, by command word.
  static std::string standard_reply(const std::string &word, int) {
    if (word == "EHLO") return "250-fake.test\r\n250-AUTH LOGIN\r\n250 HELP\r\n";
    if (word == "AUTH") return "334 VXNlcm5hbWU6\r\n";
    if (word == "MAIL" || word == "RCPT" || word == ".") return "250 OK\r\n";
    if (word == "DATA") return "354 go ahead\r\n";
    if (word == "QUIT") return "221 bye\r\n";
    return "";
  }

  // A script from the standard replies with some replaced: by word, then
  // by repeat of that word (-1 any). The user and password lines are the
  // words "USER" and "PASS".
  static Fake_Mail_Server::Script script(std::map<std::pair<std::string, int>, std::string> changes = {}) {
    return [changes](const std::string &raw_word, int repeat) -> std::string {
      std::string word = raw_word;
      auto hit = changes.find({word, repeat});
      if (hit == changes.end()) hit = changes.find({word, -1});
      if (hit != changes.end()) return hit->second;
      if (word != "EHLO" && word != "AUTH" && word != "MAIL" && word != "RCPT" && word != "DATA" && word != "QUIT" &&
          word != ".") {
        // A credentials line: the first is the user, the next the password.
        return repeat == 0 && !saw_user_ ? (saw_user_ = true, "334 UGFzc3dvcmQ6\r\n") : "235 accepted\r\n";
      }
      return standard_reply(word, repeat);
    };
  }

  KOT_Mail_Client *client_for(uint16_t port) {
    saw_user_ = false;
    prefs_->mail_log_type = 1;
    KOT_Mail_Client *client = (new KOT_Mail_Client)->KOT_init_with_server_preferences(prefs_);
    client->set_KOT_server_port(port);
    return client;
  }

  static inline bool saw_user_ = false;
  KOT_Server_Preferences *prefs_ = nullptr;
  KOT_Mail_Message *message_ = nullptr;
};

}  // namespace

TEST_F(MailClient, SendsTheWholeExchangeWithHeadersAndAStuffedBody) {
  ZQP_clock_use_virtual_time(1709629623.0);  // 5 March 2024 09:07:03 UTC
  prefs_->mail_log_type = 1;
  Fake_Mail_Server live(script());
  set(message_->reply_to, "reply@example.org");
  ZQ_Ref<KOT_Mail_Client> client(client_for(live.port()));
  EXPECT_EQ(client->KOT_send_mail_message(message_), 0u);
  live.finish();
  EXPECT_EQ(KOF_text(message_->auth_user), "robot@example.com");
  std::vector<std::string> lines = live.lines();
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], std::string("EHLO ") + KOT_mail_client_host_name());
  EXPECT_EQ(lines[1], "AUTH LOGIN");
  EXPECT_EQ(lines[2], base64("robot@example.com"));
  EXPECT_EQ(lines[3], base64("robot-secret"));
  EXPECT_EQ(lines[4], "MAIL FROM:<robot@example.com>");
  EXPECT_EQ(lines[5], "RCPT TO:<someone@example.org>");
  EXPECT_EQ(lines[6], "DATA");
  EXPECT_EQ(lines[7], ".");
  EXPECT_EQ(lines[8], "QUIT");
  EXPECT_TRUE(live.closed_by_client());
  const std::string data = live.data();
  EXPECT_EQ(data.rfind("Date: 5 Mar 2024 9:7:3 +0000\r\nFrom: Quorvel <robot@example.com>\r\n", 0), 0u) << data;
  EXPECT_NE(data.find("Reply-To: reply@example.org\r\nSubject: Hello\r\nMessage-Id: <"), std::string::npos) << data;
  EXPECT_NE(data.find("@example.com>\r\nTo: <someone@example.org>\r\nMIME-Version: 1.0\r\n\r\n"), std::string::npos);
  // The server undoes the stuffing: the body arrives as it was written.
  EXPECT_NE(data.find("\r\n\r\nFirst line\r\n.\r\n.hidden\r\nLast line\r\n"), std::string::npos) << data;
  // The debug lines show the exchange but never the credentials.
  std::lock_guard<std::mutex> hold(g_mail_log_lock);
  bool saw_send = false;
  for (const std::string &line : g_mail_log) {
    EXPECT_EQ(line.find(base64("robot-secret")), std::string::npos) << line;
    EXPECT_EQ(line.find(base64("robot@example.com")), std::string::npos) << line;
    saw_send |= line.rfind("ZQIDEBUG: send_string[5]: MAIL FROM:<robot@example.com>", 0) == 0;
  }
  EXPECT_TRUE(saw_send);
}

TEST_F(MailClient, RepliesThatAreReadPastOrRetriedKeepTheExchangeGoing) {
  // A second greeting after EHLO, a 250 after AUTH, a 334 after the
  // password and a 250 after DATA are read past; a 451 sends the same
  // line again.
  Fake_Mail_Server server(script({{{"EHLO", 0}, "220 again\r\n250 fake.test\r\n"},
                                  {{"AUTH", 0}, "250 still here\r\n334 VXNlcm5hbWU6\r\n"},
                                  {{"RCPT", 0}, "451 try again\r\n"},
                                  {{"DATA", 0}, "250 fine\r\n354 go ahead\r\n"}}));
  ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
  set(message_->reply_to, "");
  EXPECT_EQ(client->KOT_send_mail_message(message_), 0u);
  server.finish();
  EXPECT_EQ(server.count_of("RCPT TO:<someone@example.org>"), 2);
  EXPECT_EQ(server.count_of("EHLO"), 1);
  EXPECT_EQ(server.data().find("Reply-To:"), std::string::npos);
}

TEST_F(MailClient, ATransientReplyWithoutEndFailsAtThePassLimit) {
  Fake_Mail_Server server(script({{{"RCPT", -1}, "451 busy\r\n"}}));
  ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
  EXPECT_EQ(client->KOT_send_mail_message(message_), 2u);
  server.finish();
  EXPECT_TRUE(server.closed_by_client());
  // Passes 0 to 5 took the greeting, EHLO, AUTH, the login and MAIL FROM;
  // the recipient line went out on every pass after them up to pass 101.
  EXPECT_EQ(server.count_of("RCPT TO:"), 96);
  EXPECT_EQ(server.count_of("DATA"), 0);
}

TEST_F(MailClient, RefusalsEndTheExchangeAndCloseTheSocket) {
  const struct {
    const char *word;
    const char *reply;
    uint32_t result;
    const char *not_sent;
  } cases[] = {
      {"RCPT", "550 no such mailbox\r\n", 3, "DATA"},
      {"PASS", "535 authentication failed\r\n", 2, "MAIL"},
      {"MAIL", "553 not allowed\r\n", 3, "RCPT"},
      {"DATA", "500 what\r\n", 2, "QUIT"},
  };
  for (const auto &c : cases) {
    set(message_->auth_user, "");
    Fake_Mail_Server::Script base = script();
    std::string word = c.word, reply = c.reply;
    bool password_refusal = word == "PASS";
    int lines_seen = 0;
    Fake_Mail_Server server([&, base](const std::string &w, int repeat) -> std::string {
      ++lines_seen;
      if (password_refusal && lines_seen == 4) return reply;  // EHLO, AUTH, user, password
      if (!password_refusal && w == word) return reply;
      return base(w, repeat);
    });
    ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
    EXPECT_EQ(client->KOT_send_mail_message(message_), c.result) << c.word;
    server.finish();
    EXPECT_TRUE(server.closed_by_client()) << c.word;
    EXPECT_EQ(server.count_of(c.not_sent), 0) << c.word;
  }
}

TEST_F(MailClient, LineBreaksInAddressesOrSubjectRefuseTheSendBeforeConnecting) {
  KOF_String *fields[] = {message_->recipient, message_->reply_to, message_->subject, message_->auth_user};
  for (KOF_String *field : fields) {
    const std::string before = KOF_text(field);
    set(field, "someone@example.org\r\nRCPT TO:<other@example.org>");
    if (field == message_->auth_user) set(message_->auth_password, "pw");
    Fake_Mail_Server server(script());
    ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
    std::string err = stderr_of([&] { EXPECT_EQ(client->KOT_send_mail_message(message_), 2u); });
    server.finish();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_NE(err.find("line break"), std::string::npos) << err;
    set(field, before);
  }
}

TEST_F(MailClient, ClearLoginOffThisMachineIsRefusedWhenTheServerOffersNoTls) {
  // 0.0.0.0 is not a loopback address, yet a connect to it reaches only
  // this machine.
  set(prefs_->mail_server_address, "0.0.0.0");
  Fake_Mail_Server server(script());
  ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
  std::string err = stderr_of([&] { EXPECT_EQ(client->KOT_send_mail_message(message_), 2u); });
  server.finish();
  EXPECT_EQ(server.count_of("AUTH"), 0);
  EXPECT_NE(err.find("offers no TLS"), std::string::npos) << err;
  EXPECT_EQ(KOT_mail_clear_authentication_allowed(), 0);
}

TEST_F(MailClient, StartTlsCarriesTheLoginAndTheMessageWhenTheCertificateChecks) {
  Test_Certificate ours("127.0.0.1");
  Test_Certificate other_host("127.0.0.2");
  const std::string offer = "250-fake.test\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n";
  // Trusted and naming the server; not trusted; trusted but naming
  // another address.
  const struct {
    Test_Certificate *served;
    const char *trust;
    bool accepted;
  } cases[] = {{&ours, ours.certificate.c_str(), true},
               {&ours, nullptr, false},
               {&other_host, other_host.certificate.c_str(), false}};
  for (const auto &c : cases) {
    set(message_->auth_user, "");
    ZQP_set_tls_trust_file(c.trust);
    Fake_Mail_Server server(script({{{"EHLO", -1}, offer}}), c.served->certificate, c.served->key);
    ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
    uint32_t result = 0;
    std::string err = stderr_of([&] { result = client->KOT_send_mail_message(message_); });
    server.finish();
    ZQP_set_tls_trust_file(nullptr);
    if (c.accepted) {
      EXPECT_EQ(result, 0u) << err;
      std::vector<std::string> lines = server.lines();
      ASSERT_GE(lines.size(), 4u);
      EXPECT_EQ(lines[1], "STARTTLS");
      // The greeting again, then the login, over TLS only.
      EXPECT_EQ(server.first_tls_line(), 2);
      EXPECT_EQ(lines[2].rfind("EHLO ", 0), 0u);
      EXPECT_EQ(lines[3], "AUTH LOGIN");
      EXPECT_NE(server.data().find("Subject: Hello"), std::string::npos);
    } else {
      EXPECT_EQ(result, 2u);
      EXPECT_NE(err.find("TLS with the mail server failed: Certificate refused"), std::string::npos) << err;
      EXPECT_EQ(server.count_of("AUTH"), 0);
    }
  }
}

TEST_F(MailClient, MissingSettingsAreReportedInOrderAndStopEverySend) {
  ZQ_Ref<KOT_Server_Preferences> empty((new KOT_Server_Preferences)->KOF_init());
  KOT_Mail_Client *made = nullptr;
  std::string err = stderr_of([&] { made = (new KOT_Mail_Client)->KOT_init_with_server_preferences(empty.get()); });
  ZQ_Ref<KOT_Mail_Client> client(made);
  EXPECT_EQ(client->get_KOT_settings_status(), 1001u);
  const char *notes[] = {"You must assign a service name.", "You must assign an email server ip address.",
                         "You must assign an email server domain.", "You must assign an email server account fullname.",
                         "You must assign an email server account username.",
                         "You must assign an email account password."};
  size_t at = 0;
  for (const char *note : notes) {
    size_t found = err.find(note, at);
    ASSERT_NE(found, std::string::npos) << note << "\n" << err;
    at = found;
  }
  Fake_Mail_Server server(script());
  client->set_KOT_server_port(server.port());
  err = stderr_of([&] { EXPECT_EQ(client->KOT_send_mail_message(message_), 2u); });
  server.finish();
  EXPECT_NE(err.find("You must assign the server preferences."), std::string::npos);
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(MailClient, AccountRequestMakesTheAccountOnlyAfterTheMailWentOut) {
  ZQ_Temporary_Folder temporary("quorvel-mail");
  std::filesystem::path root = temporary.path();
  ZQ_Ref<KOF_String> folder(owned(root.string()));
  set(message_->recipient, "new.user@example.org");
  {
    Fake_Mail_Server server(script({{{"RCPT", -1}, "550 unknown\r\n"}}));
    ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
    EXPECT_EQ(client->KOT_send_account_request_mail_accounts_folder(message_, folder.get()), 3u);
    EXPECT_FALSE(std::filesystem::exists(root / "new.user@example.org"));
  }
  {
    Fake_Mail_Server server(script());
    ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
    EXPECT_EQ(client->KOT_send_account_request_mail_accounts_folder(message_, folder.get()), 101u);
    server.finish();
    EXPECT_EQ(KOF_text(message_->subject), "New Quorvel Cloud User Account");
    const std::string data = server.data();
    size_t at = data.find("User Password: ");
    ASSERT_NE(at, std::string::npos);
    std::string password = data.substr(at + 15, data.find("\r\n", at) - at - 15);
    EXPECT_GE(password.size(), 8u);
    // The login record holds the mailed password.
    std::ifstream file(root / "new.user@example.org" / KOT_account_login_file_name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ZQ_Ref<KOF_String> archive(owned(bytes));
    ZQ_Ref<KOT_Dictionary_Coder> coder(new_root_coder<KOT_Binary_Dictionary_Coder>(
        KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
    ZQ_Ref<ZQ_Root> root_object(coder->KOT_decode_root_object_from_string(nullptr, archive.get()));
    auto *login = dynamic_cast<KOT_Account_Login *>(root_object.get());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(KOF_text(login->user_name), "new.user@example.org");
    // ... as an Argon2id string that verifies it, never in the clear.
    EXPECT_EQ(KOF_text(login->password).find(password), std::string::npos);
    ZQ_Ref<KOF_String> mailed(owned(password));
    EXPECT_TRUE(login->KOT_password_is_hashed());
    EXPECT_TRUE(login->KOT_password_matches(mailed.get()));
    EXPECT_TRUE(std::filesystem::exists(root / "new.user@example.org" / KOT_account_features_file_name));
    EXPECT_TRUE(std::filesystem::exists(root / "new.user@example.org" / KOT_login_registration_file_name));
  }
  {
    Fake_Mail_Server server(script());
    ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
    EXPECT_EQ(client->KOT_send_account_request_mail_accounts_folder(message_, folder.get()), 102u);
    server.finish();
    EXPECT_NE(server.data().find("User Password: Already Exists\r\n"), std::string::npos);
    EXPECT_EQ(KOF_text(message_->subject), "Existing Quorvel Cloud User Account");
  }
  set(message_->recipient, "not an address");
  ZQ_Ref<KOT_Mail_Client> client(client_for(1));
  EXPECT_EQ(client->KOT_send_account_request_mail_accounts_folder(message_, folder.get()), 1u);
}

TEST_F(MailClient, SecurityNoticesGoToTheHolderAndSayWhatChanged) {
  ZQ_Ref<KOT_Login_Registration> holder((new KOT_Login_Registration)->KOF_init());
  set(holder->email_address, "holder@example.org");
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  for (uint32_t kind : {0u, 5u}) {
    features->security_token_kind = kind;
    ZQ_Ref<KOT_Mail_Client> client(client_for(1));
    EXPECT_EQ(client->KOT_send_security_notice_registration_features(message_, holder.get(), features.get()), 1u);
  }
  features->KOT_security_token_kind(nullptr, 3);
  set(message_->recipient, "");
  Fake_Mail_Server server(script());
  ZQ_Ref<KOT_Mail_Client> client(client_for(server.port()));
  EXPECT_EQ(client->KOT_send_security_notice_registration_features(message_, holder.get(), features.get()), 0u);
  server.finish();
  EXPECT_EQ(server.count_of("RCPT TO:<holder@example.org>"), 1);
  EXPECT_EQ(KOF_text(message_->subject), "Quorvel Cloud Account Registration Changed");
  const std::string data = server.data();
  EXPECT_NE(data.find("Dear Zentrac User,\r\n\r\nYour registration changed.\r\n\r\nOld Email Address: Never Assigned"),
            std::string::npos)
      << data;
}
