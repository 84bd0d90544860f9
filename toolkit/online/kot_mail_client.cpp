/*
 * Sends plain-text mail by walking an SMTP exchange through two parallel tables, one holding the
 * replies to expect and one the texts to send. KOT_send_mail_message copies and checks the texts,
 * builds both tables' input and runs the loop over a Mail_Connection, which switches from the raw
 * socket to TLS when the server offers it. The account request and the security notice fill in the
 * caller's message and pass it to that method. The server preferences must be set and complete
 * before a send, because settings_status gates it.
 */
#include "toolkit/online/kot_mail_client.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"
#include "net/client/qc_connection.h"
#include "platform/log/zqp_system_log.h"
#include "platform/net/zqp_tls.h"
#include "platform/random/zqp_random.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_credentials_validator.h"
#include "toolkit/online/kot_server_preferences.h"

#include <arpa/inet.h>
#include <strings.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Both settings are copied into a client by KOF_init, so a change reaches clients initialised
// afterwards and leaves existing ones as they are.
std::atomic<uint32_t> mail_port_setting{KOT_MAIL_DEFAULT_PORT};
std::atomic<uint8_t> mail_clear_authentication_setting{0};

// The mail service's own domain, greeted with after EHLO.
constexpr char k_mail_host_name[] = "mail.quorvel.org";
constexpr uint32_t k_mail_line_capacity = 1024;
constexpr uint32_t k_mail_header_capacity = 4096;
constexpr uint32_t k_mail_reply_capacity = 1023;
// The send loop compares its pass count with this before raising it, so passes 0 to 101 can run,
// 102 in total. An exchange without repeats needs 12, or 13 with STARTTLS.
constexpr uint32_t k_mail_pass_limit = 101;
constexpr uint32_t k_mail_step_count = 12;
constexpr char k_mail_hidden_line[] = "(credentials not shown)";

// The exchange's steps: the reply each awaits, and the reply it reads
// past (0: none).
struct Mail_Step {
  bool awaits_reply;
  uint32_t accepted;
  // A late part of the previous step's reply may still arrive after the next command is sent. For
  // example, AUTH LOGIN waits for 334 and skips a leftover 250 from EHLO instead of failing on it.
  uint32_t read_past;
};

// The rows are matched by index with the texts array in KOT_send_mail_message, so a step added
// here needs a text at the same place there.
constexpr Mail_Step k_mail_steps[k_mail_step_count] = {
    {true, 220, 0},    // greeting
    {true, 250, 220},  // EHLO
    {true, 334, 250},  // AUTH LOGIN
    {true, 334, 0},    // user
    {true, 235, 334},  // password
    {true, 250, 0},    // MAIL FROM
    {true, 250, 0},    // RCPT TO
    {true, 354, 250},  // DATA
    {false, 0, 0},     // header block
    {false, 0, 0},     // body
    {true, 250, 0},    // end of data
    {true, 221, 0},    // QUIT
};

// Positions in k_mail_steps that the send loop treats specially: the STARTTLS decision follows
// EHLO, and the user and password lines are kept out of the log. They must move with the table's
// rows.
enum Mail_Step_Index : uint32_t {
  MAIL_STEP_EHLO = 1,
  MAIL_STEP_USER = 3,
  MAIL_STEP_PASSWORD = 4,
};

// These codes make the send loop repeat the current command on the next pass instead of giving up.
bool mail_transient_code(uint32_t code) {
  return code == 421 || code == 450 || code == 451 || code == 452 || code == 455;
}

// When a send fails with one of these as its last code, the result is KOT_MAIL_RECIPIENT_REFUSED
// rather than KOT_MAIL_FAILED.
bool mail_refusal_code(uint32_t code) { return code == 541 || code == 550 || code == 551 || code == 553; }

// A null string or one without characters becomes empty. The copy goes by length, so zero bytes
// inside the text survive and have to be dealt with by the callers.
std::string mail_text(KOF_String *s) { return s && s->characters ? std::string(s->characters, s->length) : ""; }

void mail_set(KOF_String *s, const std::string &text) {
  if (s) s->KOF_copy_c_string(KOF_C_String{text.data(), uint32_t(text.size())});
}

// A header or envelope text must stay on its own line.
bool mail_single_line(const std::string &text) { return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

void mail_log(bool on, const std::string &line) {
  if (on) ZQP_system_log(line.c_str());
}

// The digits are not padded, so the result has between 1 and 16 of them; the buffer adds one place
// for the zero.
std::string mail_hex(uint64_t value) {
  char digits[17];
  snprintf(digits, sizeof digits, "%llx", (unsigned long long)value);
  return digits;
}

// Whole seconds, nanoseconds and a 32-bit random number, in hexadecimal.
std::string mail_message_id(double now) {
  // For now = 1.5 the seconds give "1" and the 500000000 nanoseconds give "1dcd6500"; the random
  // digits follow directly.
  double whole = std::floor(now);
  // Converting a negative double to an unsigned type is undefined, so a time before 1970 counts as
  // zero seconds. The fraction is still non-negative because floor rounds down.
  uint64_t seconds = whole > 0 ? uint64_t(whole) : 0;
  uint64_t nanoseconds = uint64_t((now - whole) * 1e9);
  return mail_hex(seconds) + mail_hex(nanoseconds) + mail_hex(ZQP_random_uint32());
}

std::string mail_date_line(double now) {
  static const char *const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  time_t seconds = time_t(std::floor(now));
  struct tm local {};
  localtime_r(&seconds, &local);
  long zone_minutes = local.tm_gmtoff / 60;
  char sign = zone_minutes < 0 ? '-' : '+';
  // The sign is taken first so that the division and remainder work on a positive number. An
  // offset of -12600 s is -210 minutes and prints as -0330; 19800 s prints as +0530.
  if (zone_minutes < 0) zone_minutes = -zone_minutes;
  char line[96];
  snprintf(line, sizeof line, "Date: %d %s %d %d:%d:%d %c%02ld%02ld\r\n", local.tm_mday, months[local.tm_mon % 12],
           local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, sign, zone_minutes / 60,
           zone_minutes % 60);
  return line;
}

// The body up to its first zero, a line that begins with "." getting a
// second one, so no line of the text ends the data early.
std::string mail_stuffed_body(KOF_String *body) {
  std::string text = mail_text(body);
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  std::string out;
  out.reserve(text.size() + 8);
  // The start of the body counts as the start of a line, so a leading dot is doubled as well.
  // "a\n.b" becomes "a\n..b", and the receiving server removes the extra dot.
  bool line_start = true;
  for (char c : text) {
    if (line_start && c == '.') out += '.';
    out += c;
    line_start = c == '\n';
  }
  return out;
}

bool mail_loopback_address(const std::string &address) {
  in_addr parsed {};
  // Only a dotted IPv4 address parses. A host name such as "localhost" therefore answers false and
  // gets no exemption from TLS.
  if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
  return (ntohl(parsed.s_addr) >> 24) == 127;
}

// The last line of a reply: the text after the last line feed that comes
// before the final character, or the whole reply.
std::string mail_last_line(const std::string &reply) {
  // This guard also keeps size() - 2 below from wrapping around.
  if (reply.size() < 2) return reply;
  // Starting before the final character skips the reply's own closing line feed. "250-a\r\n250
  // b\r\n" thus yields "250 b\r\n".
  size_t feed = reply.rfind('\n', reply.size() - 2);
  return feed == std::string::npos ? reply : reply.substr(feed + 1);
}

// Answers 0 when the last line does not begin with three digits. No step that awaits a reply
// accepts 0 and it is not a transient code, so the send loop ends on it.
uint32_t mail_reply_code(const std::string &reply) {
  std::string line = mail_last_line(reply);
  if (line.size() < 3) return 0;
  uint32_t code = 0;
  for (int i = 0; i < 3; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    code = code * 10 + uint32_t(line[i] - '0');
  }
  return code;
}

// Whether a reply still has lines to come: its last line is complete and
// carries "-" after the code.
bool mail_reply_continues(const std::string &reply) {
  // An incomplete last line answers false as well, so receive does not read on for the rest of it.
  if (reply.empty() || reply.back() != '\n') return false;
  std::string line = mail_last_line(reply);
  return line.size() >= 4 && line[3] == '-';
}

// Whether an EHLO reply offers STARTTLS (one of its lines, after the code
// and its separator).
bool mail_offers_starttls(const std::string &reply) {
  size_t start = 0;
  while (start < reply.size()) {
    size_t end = reply.find('\n', start);
    if (end == std::string::npos) end = reply.size();
    std::string line = reply.substr(start, end - start);
    // The carriage return has to go before the length test below, which expects a bare keyword
    // line to be exactly 12 characters.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Twelve is three digits, one separator and the eight letters of STARTTLS. "250-starttls"
    // matches in any letter case, while "250-STARTTLSX" fails because neither the end nor a space
    // follows the keyword.
    if (line.size() >= 12 && strncasecmp(line.c_str() + 4, "STARTTLS", 8) == 0 &&
        (line.size() == 12 || line[12] == ' '))
      return true;
    start = end + 1;
  }
  return false;
}

// One SMTP connection over the socket layer, upgraded to TLS when the
// server offers it.
struct Mail_Connection {
  QC_Connection record;
  // Null means the connection is still in the clear; send and read_chunk choose their path by it.
  ZQP_TLS_Session *tls = nullptr;

  bool open(const std::string &address, uint32_t port) {
    // The record is set up before the first return, so close can also be called after an open that
    // failed, as the sender does.
    QC_connection_init(&record, QC_KIND_TIMED);
    record.ip_version = 1;
    record.base_port = port;
    record.terminator = '\n';
    // An address as long as the field is refused, because the copy below also writes the closing
    // zero.
    if (address.size() >= sizeof record.host) return false;
    memcpy(record.host, address.c_str(), address.size() + 1);
    QC_connect(&record, 1);
    return record.socket >= 0;
  }

  // Takes over the already connected socket, so it belongs after the server's 220 to STARTTLS. The
  // reason text is handed out on success too; the result tells the two cases apart.
  bool start_tls(const std::string &host, std::string &error) {
    char reason[256] = "";
    tls = ZQP_tls_start_client(record.socket, host.c_str(), reason, sizeof reason);
    error = reason;
    return tls != nullptr;
  }

  bool send(const std::string &text) {
    if (text.empty()) return true;
    if (tls) return ZQP_tls_write(tls, text.data(), uint32_t(text.size())) == 1;
    // The text is only lent to the record: it is marked as not owned, and the pointer is cleared
    // after the call so that the record does not keep it once the string is gone.
    record.payload = reinterpret_cast<uint8_t *>(const_cast<char *>(text.data()));
    record.payload_owned = 0;
    record.length = int32_t(text.size());
    record.packet_type = 0;
    QC_send_raw_bytes(&record);
    // The raw send has no return value to test; a failure shows as a length of -1 or as the failed
    // packet type left in the record.
    bool ok = record.length != -1 && record.packet_type != QC_PACKET_FAILED_READ;
    record.payload = nullptr;
    return ok;
  }

  // Reads until a chunk ends with a line feed or the room is used up, as
  // the socket layer's raw read does; the count read, or -1.
  int32_t read_chunk(char *into, uint32_t room) {
    if (!tls) {
      record.payload = reinterpret_cast<uint8_t *>(into);
      record.payload_owned = 0;
      record.length = int32_t(room);
      record.packet_type = 0;
      QC_receive_raw_bytes(&record);
      int32_t got = record.length;
      record.payload = nullptr;
      return record.packet_type == QC_PACKET_FAILED_READ ? -1 : got;
    }
    uint32_t used = 0;
    // TLS may deliver a line in pieces, so reading goes on until the newest byte is a line feed.
    // Asking for more after that could block on a server that is waiting for the next command.
    while (used < room) {
      int32_t got = ZQP_tls_read(tls, into + used, room - used);
      if (got < 0) return -1;
      if (got == 0) break;
      used += uint32_t(got);
      if (into[used - 1] == '\n') break;
    }
    // A TLS read that ends before the first byte counts as a failure, whereas a partial line is
    // handed back for the caller to judge.
    return used == 0 ? -1 : int32_t(used);
  }

  // One whole reply (every line of a multi-line one), at most 1023 bytes.
  bool receive(std::string &reply) {
    char buffer[k_mail_reply_capacity + 1];
    uint32_t used = 0;
    reply.clear();
    // Each turn appends behind what is already there and reassigns the whole text, so the
    // continuation test sees the full reply. An end of input leaves the loop with true and perhaps
    // an empty reply, which the send loop treats as nothing to act on.
    do {
      int32_t got = read_chunk(buffer + used, k_mail_reply_capacity - used);
      if (got < 0) return false;
      if (got == 0) break;
      used += uint32_t(got);
      reply.assign(buffer, used);
    } while (used < k_mail_reply_capacity && mail_reply_continues(reply));
    return true;
  }

  void close() {
    // The TLS session runs over the socket, so it is ended before the socket is closed.
    if (tls) ZQP_tls_end(tls);
    tls = nullptr;
    QC_close_raw_connection(&record);
  }
};

void mail_report(ZQ_Selector selector, const KOT_Mail_Client *client, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, client, KOF_note(note));
}

// Without a facility, or with options of another class, the standard definition options are used.
// The record is returned by value.
KOT_Encoding_Options_Record mail_archive_options() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *options = facility ? dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()) : nullptr;
  return options ? *options->get_KOT_definition_options() : KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
}

bool mail_write_record(ZQ_Root *record, const std::string &folder, const char *name) {
  std::string path = folder + "/" + name;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(uint32_t(path.size() + 1)));
  mail_set(text.get(), path);
  return KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), record, text.get(), nullptr,
                                        mail_archive_options()) != 0;
}

}  // namespace

extern "C" {

void KOT_set_mail_server_port(uint32_t port) { mail_port_setting.store(port); }
uint32_t KOT_mail_server_port(void) { return mail_port_setting.load(); }
void KOT_set_mail_clear_authentication_allowed(uint8_t allowed) { mail_clear_authentication_setting.store(allowed); }
uint8_t KOT_mail_clear_authentication_allowed(void) { return mail_clear_authentication_setting.load(); }
const char *KOT_mail_client_host_name(void) { return k_mail_host_name; }

// Gives callers outside the file access to the parser used by the send loop. The text needs no
// closing zero, and a null reply gives code 0.
uint32_t KOT_mail_reply_code(const char *reply, uint32_t length) {
  return reply ? mail_reply_code(std::string(reply, length)) : 0;
}

uint8_t KOT_mail_reply_continues(const char *reply, uint32_t length) {
  return reply && mail_reply_continues(std::string(reply, length));
}

void KOT_mail_client_class_setup(int32_t mode) {
  if (mode == 1) KOT_credentials_validator_class_setup(mode);
}
}

ZQ_DEFINE_CLASS(KOT_Mail_Client, ZQ_Root, {}, {})

KOT_Mail_Client *KOT_Mail_Client::KOF_init() {
  ZQ_Root::KOF_init();
  // The check lets a repeated initialisation keep the validator it already has instead of
  // replacing it.
  if (!email_validator) email_validator = (new KOT_Email_Address_Validator)->KOF_init();
  server_port = KOT_mail_server_port();
  clear_authentication_allowed = KOT_mail_clear_authentication_allowed();
  // Sending stays refused until KOT_check_mail_settings has found the preferences complete.
  settings_status = KOT_MAIL_SETTINGS_MISSING;
  return this;
}

KOT_Mail_Client *KOT_Mail_Client::KOT_init_with_server_preferences(KOT_Server_Preferences *preferences) {
  KOF_init();
  server_preferences = preferences;
  settings_status = KOT_MAIL_SETTINGS_COMPLETE;
  KOT_check_mail_settings();
  return this;
}

KOT_Mail_Client::~KOT_Mail_Client() { ZQ_RELEASE(email_validator); }

// Reports the fields one after another instead of stopping at the first gap, so one run names
// everything that has to be filled in. It must be run again after the preferences change, since a
// send reads the stored status and does not repeat this check.
void KOT_Mail_Client::KOT_check_mail_settings() {
  ZQ_Selector selector = ZQ_SEL("KOT_check_mail_settings");
  if (!server_preferences) {
    mail_report(selector, this, "You must assign the server preferences.\n");
    settings_status = KOT_MAIL_SETTINGS_MISSING;
    return;
  }
  // Starting from complete lets a new check lift an earlier KOT_MAIL_SETTINGS_MISSING; one empty
  // field below sets it back.
  settings_status = KOT_MAIL_SETTINGS_COMPLETE;
  KOT_Server_Preferences *p = server_preferences;
  const struct {
    KOF_String *field;
    const char *note;
  } checks[] = {
      {p->service_name, "You must assign a service name.\n"},
      {p->mail_server_address, "You must assign an email server ip address.\n"},
      {p->mail_server_domain, "You must assign an email server domain.\n"},
      {p->mail_account_full_name, "You must assign an email server account fullname.\n"},
      {p->mail_account_user_name, "You must assign an email server account username.\n"},
      {p->mail_account_password, "You must assign an email account password.\n"},
  };
  for (const auto &check : checks) {
    if (!check.field || check.field->length == 0) {
      mail_report(selector, this, check.note);
      settings_status = KOT_MAIL_SETTINGS_MISSING;
    }
  }
}

// Checks and builds all the texts before connecting, so a message refused for its content causes
// no traffic. After that a loop works through the steps until the last is accepted, an error ends
// it or the passes run out. Answers KOT_MAIL_SENT, KOT_MAIL_RECIPIENT_REFUSED or KOT_MAIL_FAILED,
// and may write the login name into the message.
uint32_t KOT_Mail_Client::KOT_send_mail_message(KOT_Mail_Message *message) {
  ZQ_Selector selector = ZQ_SEL("KOT_send_mail_message:");
  if (settings_status == KOT_MAIL_SETTINGS_MISSING || !server_preferences) {
    mail_report(selector, this, "You must assign the server preferences.\n");
    return KOT_MAIL_FAILED;
  }
  if (!message) return KOT_MAIL_FAILED;
  KOT_Server_Preferences *p = server_preferences;
  const std::string address = mail_text(p->mail_server_address);
  const std::string domain = mail_text(p->mail_server_domain);
  const std::string full_name = mail_text(p->mail_account_full_name);
  const std::string account_user = mail_text(p->mail_account_user_name);
  const bool log = p->mail_log_type != 0;

  std::string user = mail_text(message->auth_user);
  std::string password;
  // A message with its own login name also brings its own password, even an empty one. Otherwise
  // the server account is used, and its full address is written back to the message while the
  // password is not.
  if (!user.empty()) {
    password = mail_text(message->auth_password);
  } else {
    user = account_user + "@" + domain;
    mail_set(message->auth_user, user);
    password = mail_text(p->mail_account_password);
  }
  const std::string reply_to = mail_text(message->reply_to);
  const std::string recipient = mail_text(message->recipient);
  const std::string subject = mail_text(message->subject);

  // A line break in any header or envelope text would let it add commands
  // or headers of its own: refused before anything is connected.
  const std::string *single_lines[] = {&user, &recipient, &reply_to, &subject, &full_name, &account_user, &domain};
  // The password and the body are not in the list: the password travels in Base64, and the body is
  // allowed to have several lines. The login name is in it because MAIL FROM carries it unencoded.
  for (const std::string *text : single_lines) {
    if (!mail_single_line(*text)) {
      mail_report(selector, this, "A mail address, subject or name holds a line break; the message is not sent.");
      return KOT_MAIL_FAILED;
    }
  }
  const bool clear_login_allowed = clear_authentication_allowed || mail_loopback_address(address);

  // Each Base64 line, with CR LF and its zero, fits one line buffer.
  char base64[k_mail_line_capacity];
  // 765 bytes are 255 groups of three and become 1020 Base64 characters. With CR LF and the zero
  // that makes 1023, which fits the 1024-byte line.
  if (user.size() > 765 || password.size() > 765) {
    mail_report(selector, this, "The mail login name or password is too long; the message is not sent.");
    return KOT_MAIL_FAILED;
  }
  KOT_base64_encode(reinterpret_cast<const uint8_t *>(user.data()), uint32_t(user.size()), base64,
                    k_mail_line_capacity - 2);
  const std::string user_line = std::string(base64) + "\r\n";
  KOT_base64_encode(reinterpret_cast<const uint8_t *>(password.data()), uint32_t(password.size()), base64,
                    k_mail_line_capacity - 2);
  const std::string password_line = std::string(base64) + "\r\n";
  memset(base64, 0, sizeof base64);
  const std::string sender_line = "MAIL FROM:<" + user + ">\r\n";
  const std::string recipient_line = "RCPT TO:<" + recipient + ">\r\n";
  if (sender_line.size() >= k_mail_line_capacity || recipient_line.size() >= k_mail_line_capacity) return KOT_MAIL_FAILED;
  mail_log(log, "ZQIDEBUG: Sending Mail Message.");

  // One reading of the clock serves both the Date and the Message-Id, so the two agree.
  double now = ZQP_clock_now();
  std::string header = mail_date_line(now);
  // The visible sender is the server account, while MAIL FROM names the login user. The two differ
  // when the message brings its own login.
  header += "From: " + full_name + " <" + account_user + "@" + domain + ">\r\n";
  header += "Content-Type: text/plain; charset=us-ascii\r\n";
  header += "Content-Transfer-Encoding: 7bit\r\n";
  header += "X-Mailer: ZQI (1.00)\r\n";
  header += "X-Priority: 3 (Normal)\r\n";
  if (!reply_to.empty()) header += "Reply-To: " + reply_to + "\r\n";
  header += "Subject: " + subject + "\r\n";
  header += "Message-Id: <" + mail_message_id(now) + "@" + domain + ">\r\n";
  header += "To: <" + recipient + ">\r\n";
  header += "MIME-Version: 1.0\r\n";
  // The empty line ends the headers; whatever follows it is read as the body.
  header += "\r\n";
  if (header.size() >= k_mail_header_capacity) return KOT_MAIL_FAILED;

  // The greeting's text is empty because the server speaks first, and an empty body likewise sends
  // nothing. The end-of-data text begins with CR LF so that its dot stands on a line of its own
  // even when the body lacks a final line break.
  const std::string texts[k_mail_step_count] = {
      "",
      std::string("EHLO ") + k_mail_host_name + "\r\n",
      "AUTH LOGIN\r\n",
      user_line,
      password_line,
      sender_line,
      recipient_line,
      "DATA\r\n",
      header,
      mail_stuffed_body(message->body),
      "\r\n.\r\n",
      "QUIT\r\n",
  };
  mail_log(log, "ZQIDEBUG: Logging mail server communication.");

  Mail_Connection connection;
  if (!connection.open(address, server_port)) {
    mail_log(log, "ZQIDEBUG: Failed to establish mail client socket to:\"" + address + "\".");
    connection.close();
    return KOT_MAIL_FAILED;
  }

  uint32_t step = 0, pass = 0, last_code = 0;
  bool send_flag = true, succeeded = false;
  // Points into texts, or is null when a pass should only read. It keeps its value between passes,
  // which is what makes a repeat possible.
  const std::string *current = nullptr;
  std::string reply;
  auto shown = [&](uint32_t at, const std::string *text) -> std::string {
    if (!text) return "";
    return at == MAIL_STEP_USER || at == MAIL_STEP_PASSWORD ? k_mail_hidden_line : *text;
  };
  for (;;) {
    if (step >= k_mail_step_count) {
      succeeded = true;
      break;
    }
    // With send_flag off, current stays as the last pass left it: null to read only, or the same
    // command to send it again.
    if (send_flag) current = texts[step].empty() ? nullptr : &texts[step];
    if (log) mail_log(true, "ZQIDEBUG: send_string[" + std::to_string(step) + "]: " + shown(step, current));
    // Leaving the loop here, as at the other breaks, keeps succeeded false, and the outcome is
    // then taken from last_code.
    if (current && !connection.send(*current)) break;
    bool accepted = false;
    if (!k_mail_steps[step].awaits_reply) {
      accepted = true;
    } else {
      if (!connection.receive(reply)) break;
      if (log) mail_log(true, "ZQIDEBUG: receive_string[" + std::to_string(step) + "]: " + reply);
      if (reply.size() < 3) {
        // Nothing to act on: the next pass only reads (and still counts,
        // so a server that sends nothing else cannot hold the client).
        send_flag = false;
        current = nullptr;
      } else {
        last_code = mail_reply_code(reply);
        if (last_code == k_mail_steps[step].accepted) {
          accepted = true;
        } else if (k_mail_steps[step].read_past && last_code == k_mail_steps[step].read_past) {
          // The expected reply should follow the skipped one, so the command is not sent a second
          // time.
          send_flag = false;
          current = nullptr;
        } else if (mail_transient_code(last_code)) {
          // current is kept on purpose, so the same text goes out again. A 451 after RCPT TO, for
          // instance, repeats the RCPT TO line on the next pass, without a pause and within the
          // pass limit.
          send_flag = false;
        } else {
          break;
        }
      }
    }
    // Once TLS is up this block is skipped, so the second EHLO reply cannot start another upgrade.
    if (accepted && step == MAIL_STEP_EHLO && !connection.tls) {
      // The server offers TLS: the login and the message go through it,
      // after a new greeting. Without it the login goes in the clear only
      // where that is allowed.
      if (mail_offers_starttls(reply)) {
        if (log) mail_log(true, "ZQIDEBUG: send_string[" + std::to_string(step) + "]: STARTTLS");
        std::string tls_error;
        if (!connection.send("STARTTLS\r\n") || !connection.receive(reply)) break;
        last_code = mail_reply_code(reply);
        // A reply other than 220 ends the attempt; there is no falling back to a login in the
        // clear once TLS was offered.
        if (last_code != 220) break;
        if (!connection.start_tls(address, tls_error)) {
          mail_report(selector, this, ("TLS with the mail server failed: " + tls_error).c_str());
          break;
        }
        // Clearing accepted holds the loop at the EHLO step, and send_flag makes it fetch that
        // text again. SMTP requires a new EHLO after the upgrade, because what the server said
        // before it no longer counts.
        accepted = false;
        send_flag = true;
        current = nullptr;
      } else if (!clear_login_allowed) {
        mail_report(selector, this,
                    "The mail server offers no TLS and the login would travel in the clear off this machine; the "
                    "message is not sent.");
        break;
      }
    }
    if (accepted) {
      // A step reached after a read-only pass must send its own text again, so the flag is
      // restored on each advance.
      send_flag = true;
      ++step;
    }
    if (pass == k_mail_pass_limit) break;
    ++pass;
  }
  connection.close();
  if (succeeded) return KOT_MAIL_SENT;
  if (log) {
    char line[256];
    snprintf(line, sizeof line, "ZQIDEBUG: MAIL FAILED: send_string[%u]: ", step);
    std::string text = line + shown(step, current);
    snprintf(line, sizeof line, " receive_string[%u, %u]: ", pass, last_code);
    mail_log(true, text + line + reply);
  }
  return mail_refusal_code(last_code) ? KOT_MAIL_RECIPIENT_REFUSED : KOT_MAIL_FAILED;
}

// Mails a login to the recipient and creates the account afterwards, in a folder named by the
// address. An existing folder means an existing account: its mail carries no password and its
// records are left alone. The caller's login, subject and body are overwritten. KOT_MAIL_NOT_SENT
// means that a check failed before anything was mailed.
uint32_t KOT_Mail_Client::KOT_send_account_request_mail_accounts_folder(KOT_Mail_Message *message,
                                                                        KOF_String *accounts_folder) {
  if (!message || !server_preferences) return KOT_MAIL_NOT_SENT;
  uint32_t status = email_validator->KOT_validate_email_address(message->recipient);
  if (status != KOT_EMAIL_VALID) return KOT_MAIL_NOT_SENT;
  const std::string address = mail_text(message->recipient);
  // The address names the account's folder: it must be one name inside
  // the accounts folder.
  const std::string folder_path = KOF_confined_path(mail_text(accounts_folder), address);
  // An empty path means that the address could not be confined to the accounts folder; the second
  // test also requires the address itself to be a single name.
  if (folder_path.empty() || !KOF_is_confined_name(address)) return KOT_MAIL_NOT_SENT;
  ZQ_Ref<KOF_File> folder((new KOF_File)->KOF_init());
  folder->KOF_set_path_text(folder_path.c_str());
  folder->KOF_refresh_attributes();
  const bool exists = folder->get_KOF_exists() != 0;

  KOT_Server_Preferences *p = server_preferences;
  const std::string service = mail_text(p->service_name);
  mail_set(message->auth_user, mail_text(p->mail_account_user_name) + "@" + mail_text(p->mail_server_domain));
  mail_set(message->auth_password, mail_text(p->mail_account_password));
  mail_set(message->subject, (exists ? "Existing " : "New ") + service + " User Account");
  // This placeholder appears in the mail in place of a password when the account exists; a random
  // token replaces it for a new one.
  std::string password = "Already Exists";
  if (!exists) {
    char token[KOT_TOKEN_CAPACITY];
    uint32_t count = KOT_random_token(token);
    password.assign(token, count);
  }
  std::string body = "Hello,\r\n\r\n";
  body += "The following " + service +
          " account has been established for your use in a manner consistent with the Cloud Terms And "
          "Conditions.\r\n\r\n";
  body += "User Name: " + address + "\r\n";
  body += "User Password: " + password + "\r\n";
  if (!exists) {
    body += "\r\nPlease use Zentrac to login to your account on the " + service +
            " service using the user name and password specified above and then use the Registration subeditor "
            "to register your account and also change your password.\r\n";
  } else {
    body += "\r\nFor security reasons the password of an existing account is not sent again. If you no longer "
            "know it, please ask the " +
            service + " administration to reset it.\r\n";
  }
  body += "\r\nSincerely,\r\n\r\n" + mail_text(p->mail_account_full_name) + " Administration\r\n";
  mail_set(message->body, body);

  uint32_t result = KOT_send_mail_message(message);
  // Nothing has been written yet, so a failed or refused mail leaves no account behind and the
  // request can be repeated.
  if (result == KOT_MAIL_FAILED || result == KOT_MAIL_RECIPIENT_REFUSED) return result;
  if (exists) return KOT_MAIL_ACCOUNT_EXISTS;

  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->is_active = 1;
  features->client_access = 7;
  features->credential_encryption_type = 2;
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  login->access_type = features->access_type;
  login->login_enabled = 1;
  mail_set(login->user_name, address);
  // Only the Argon2id string of the mailed password is stored.
  ZQ_Ref<KOF_String> mailed(KOF_new_string(password.c_str()));
  login->KOT_store_password(mailed.get());
  ZQ_Ref<KOT_Login_Registration> holder((new KOT_Login_Registration)->KOF_init());
  mail_set(holder->user_name, address);
  // The registration record holds a hash of the same mailed password as the login record, so one
  // password matches both.
  KOT_hash_password(holder->password, mailed.get());
  mail_set(holder->email_address, address);
  // The order matters: the folder has to exist before the records go into it, and the first
  // failure skips the remaining writes. The mail has already gone out when this reports
  // KOT_MAIL_FAILED.
  if (!folder->KOF_create_directory() ||
      !mail_write_record(features.get(), folder_path, KOT_account_features_file_name) ||
      !mail_write_record(login.get(), folder_path, KOT_account_login_file_name) ||
      !mail_write_record(holder.get(), folder_path, KOT_login_registration_file_name)) {
    mail_report(ZQ_SEL("KOT_send_account_request_mail:accounts_folder:"), this,
                "The account folder or its records could not be written.");
    return KOT_MAIL_FAILED;
  }
  return KOT_MAIL_ACCOUNT_CREATED;
}

// Writes one of four notices, chosen by the features' token kind, into the caller's message and
// sends it. The mail goes to the message's recipient if that address is valid and otherwise to the
// registration's address.
uint32_t KOT_Mail_Client::KOT_send_security_notice_registration_features(KOT_Mail_Message *message,
                                                                         KOT_Login_Registration *registration,
                                                                         KOT_Account_Features *features) {
  if (!message || !registration || !features || !server_preferences) return KOT_MAIL_NOT_SENT;
  uint32_t kind = features->security_token_kind;
  // The kind is used as an index into the subjects further down, so values outside the range must
  // be turned away first.
  if (kind < KOT_SECURITY_TOKEN_LOGIN_NOTICE || kind > KOT_SECURITY_TOKEN_DELETE_REQUEST) return KOT_MAIL_NOT_SENT;
  // The registration's address has to be valid even when the mail goes elsewhere, since it is the
  // fallback recipient and is named in the change notice.
  if (email_validator->KOT_validate_email_address(registration->email_address) != KOT_EMAIL_VALID)
    return KOT_MAIL_NOT_SENT;
  uint32_t recipient_status = email_validator->KOT_validate_email_address(message->recipient);
  // Copied before the next step may overwrite the recipient, because the change notice still
  // quotes the old address.
  const std::string old_address = mail_text(message->recipient);
  if (recipient_status != KOT_EMAIL_VALID) message->recipient->KOF_string_copy_from(registration->email_address);

  ZQ_Ref<KOF_Date> date((new KOF_Date)->KOF_init());
  date->set_KOF_seconds_since_1970(ZQP_clock_now());
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  ZQ_Ref<KOF_String> date_text((new KOF_String)->KOF_init_with_capacity(64));
  ZQ_Ref<KOF_Date_Text_Converter> converter((new KOF_Date_Text_Converter)->KOF_init());
  converter->set_KOF_shows_fraction(0);
  converter->set_KOF_date(date.get());
  converter->set_KOF_text(wide.get());
  converter->set_KOF_character_text(date_text.get());
  // The date and both text targets must be set before this call, which fills them; the login
  // notice then uses the character text.
  converter->KOF_update_text_from_date();

  KOT_Server_Preferences *p = server_preferences;
  const std::string service = mail_text(p->service_name);
  mail_set(message->auth_user, mail_text(p->mail_account_user_name) + "@" + mail_text(p->mail_server_domain));
  mail_set(message->auth_password, mail_text(p->mail_account_password));
  static const char *const subjects[5] = {"", " Account Login", " Account Two Factor Token",
                                          " Account Registration Changed", " Account Delete Request"};
  // The subjects begin with a space because they are joined directly to the service name.
  mail_set(message->subject, service + subjects[kind]);

  std::string first_name = registration->first_name->KOF_utf8_value();
  std::string body = first_name.empty() ? "Dear Zentrac User,\r\n\r\n" : "Dear " + first_name + ",\r\n\r\n";
  const std::string token = mail_text(features->security_token);
  const std::string closing =
      "\r\n\r\nThat security token is valid for ten minutes and becomes invalid upon use. If you no longer wish to "
      "use two factor authentication then use the Registration Editor (Features Tab) to adjust security settings.";
  switch (kind) {
    case KOT_SECURITY_TOKEN_LOGIN_NOTICE:
      body += "You logged into the " + service + " service at time " + mail_text(date_text.get()) +
              ". If you no longer wish to receive email on login then use the Registration Editor (Features Tab) to "
              "turn off this notice.";
      break;
    case KOT_SECURITY_TOKEN_TWO_FACTOR:
      body += "In order to login please use the following security token.\r\n\r\nSecurity Token: " + token + closing;
      break;
    case KOT_SECURITY_TOKEN_REGISTRATION_CHANGE:
      body += "Your registration changed.\r\n\r\n";
      // Uses the status from before the fallback. An empty recipient, for example, gives "Never
      // Assigned" while the mail itself goes to the new address.
      if (recipient_status == KOT_EMAIL_INVALID) body += "Old Email Address: Not Valid";
      else if (recipient_status == KOT_EMAIL_EMPTY) body += "Old Email Address: Never Assigned";
      else body += "Old Email Address: " + old_address;
      body += "\r\nNew Email Address: " + mail_text(registration->email_address) +
              "\r\n\r\nRegistration change notifications are always sent to your old email address for security "
              "reasons.";
      break;
    // The range check above and the three cases leave KOT_SECURITY_TOKEN_DELETE_REQUEST for this
    // branch.
    default:
      body += "In order to permanently delete your account please use the following security token.\r\n\r\n"
              "Security Token: " +
              token + closing;
      break;
  }
  body += "\r\n\r\nIf you receive this email without your initiation then please reply to this email to report an "
          "unauthorized login attempt.\r\n\r\nSincerely,\r\n\r\n" +
          mail_text(p->mail_account_full_name) + " Administration\r\n";
  mail_set(message->body, body);
  // The result of the send is passed on unchanged, so callers see the same three outcomes as for
  // an ordinary message, besides KOT_MAIL_NOT_SENT from the checks above.
  return KOT_send_mail_message(message);
}
