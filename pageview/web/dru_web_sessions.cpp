// The web maker's sessions: checking an account against its files, the
// class-wide session web_sessions_table (sorted by token, one lock), attaching, logging
// in, switching, logging out and pruning, and the per-peer login throttle.
#include "pageview/accounts/dru_account_lock.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/web/dru_web_image_maker.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/text/kof_date.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/web/dru_web_user_facility.h"
#include "platform/random/zqp_random.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

// What the table keeps of a guest session: the peer it was made for, and
// when a request last came with its token (0 while none has: the page it
// was made for never took it up).
struct Web_Guest_Record {
  std::string peer;
  double last_request = 0;
};

// The session web_sessions_table (each entry holds the table's one reference), the
// record of each guest session, and the last-prune time, under one lock.
struct Web_Session_Table {
  std::mutex lock;
  std::vector<DRU_Web_User_Facility *> sessions;
  std::map<const DRU_Web_User_Facility *, Web_Guest_Record> guest_peers;
  double last_prune_time = 0;
  // Tokens whose sessions another login took over, newest last (a few
  // only: a page that held one is told why it was logged out).
  std::deque<std::string> taken_over;
};

constexpr size_t k_taken_over_kept = 64;

Web_Session_Table &web_sessions_table() {
  static Web_Session_Table *made = new Web_Session_Table;
  return *made;
}

std::string_view web_sessions_view_of(KOF_String *text) { return text ? KOF_view(text) : std::string_view(); }

}  // namespace

const std::string &DRU_web_server_run() {
  static const std::string run = [] {
    uint8_t bits[8] = {};
    if (!ZQP_random_bytes(bits, sizeof bits)) {
      // No random source: the start time and the process tell runs apart.
      const uint64_t mixed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                             (uint64_t(::getpid()) << 40);
      std::memcpy(bits, &mixed, sizeof bits);
    }
    char text[2 * sizeof bits + 1];
    for (size_t i = 0; i < sizeof bits; ++i) std::snprintf(text + 2 * i, 3, "%02x", unsigned(bits[i]));
    return std::string(text, 2 * sizeof bits);
  }();
  return run;
}

bool DRU_web_token_was_taken_over(std::string_view token) {
  if (token.empty()) return false;
  Web_Session_Table &t = web_sessions_table();
  std::lock_guard<std::mutex> hold(t.lock);
  return std::find(t.taken_over.begin(), t.taken_over.end(), token) != t.taken_over.end();
}

namespace {

bool web_sessions_present(KOF_String *text) { return text && text->length; }

bool web_sessions_by_token(DRU_Web_User_Facility *a, DRU_Web_User_Facility *b) {
  return DRU_Web_Image_Maker::DRU_compare_sessions_by_token(a, b) < 0;
}

// A number setting of the sessions, or the default when it is missing or
// not above 0.
double web_sessions_setting(const char *name, double fallback) {
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  if (!defaults) return fallback;
  ZQ_Ref<KOF_String> key(KOF_new_string(name));
  const double value = defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : 0;
  return value > 0 ? value : fallback;
}

// The idle age past which a session is over (a superseded one sooner).
double web_sessions_idle_limit(DRU_Web_User_Facility *s) {
  return s->get_DRU_guest_flag() ? web_sessions_setting(DRU_WEB_GUEST_IDLE_KEY, DRU_WEB_GUEST_IDLE_LIMIT)
                                 : web_sessions_setting(DRU_WEB_ACCOUNT_IDLE_KEY, DRU_WEB_ACCOUNT_IDLE_LIMIT);
}

bool web_sessions_expired(DRU_Web_User_Facility *s, double now) {
  const double idle = now - s->get_DRU_last_activity();
  if (s->get_DRU_superseded_flag() && idle > DRU_WEB_SUPERSEDED_IDLE_LIMIT) return true;
  return idle > web_sessions_idle_limit(s);
}

// Takes a session out of the table (the caller holds the lock and then
// releases the table's reference).
void web_sessions_take_out(Web_Session_Table &t, DRU_Web_User_Facility *s) {
  // Its download links end with it.
  DRU_web_forget_downloads_of(web_sessions_view_of(s->get_DRU_token()));
  auto at = std::find(t.sessions.begin(), t.sessions.end(), s);
  if (at != t.sessions.end()) t.sessions.erase(at);
  t.guest_peers.erase(s);
}

void web_sessions_sort_table(Web_Session_Table &t) { std::stable_sort(t.sessions.begin(), t.sessions.end(), web_sessions_by_token); }

// The index of the token's session in the sorted table, or -1.
int32_t web_sessions_find_token(Web_Session_Table &t, KOF_String *token) {
  auto at = std::lower_bound(t.sessions.begin(), t.sessions.end(), token, [](DRU_Web_User_Facility *s, KOF_String *k) {
    return DRU_Web_Image_Maker::DRU_compare_token_with_session(k, s) > 0;
  });
  if (at == t.sessions.end() || DRU_Web_Image_Maker::DRU_compare_token_with_session(token, *at) != 0) return -1;
  return int32_t(at - t.sessions.begin());
}

void web_sessions_print(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

bool web_sessions_is_file(const std::string &path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A record of the class decoded from an account file, or nil (never
// through a symbolic link, and only from a regular file).
ZQ_Root *web_sessions_read_record(const std::string &path, ZQ_Class *cls) { return DRU_read_account_record(path, cls); }

uint8_t web_sessions_write_record(ZQ_Root *record, const std::string &path) {
  return DRU_write_account_record(record, path);
}

// The folder of an account inside the users folder, empty when the name is
// refused or the folder is missing (a symbolic link in the users folder is
// no account).
std::string web_sessions_folder_of_account(std::string_view name) {
  return KOF_confined_folder_entry(DRU_Web_Image_Maker::DRU_users_folder(), name);
}

// A pruned account session's token leaves its login context, under the
// account's lock (taken outside the session table's lock: a login holds
// an account's lock and then takes the table's).
void web_sessions_withdraw_pruned_token(DRU_Web_User_Facility *gone) {
  DRU_Account_Lock lock;
  const std::string name(web_sessions_view_of(gone->get_DRU_user_name()));
  if (lock.DRU_lock(DRU_Web_Image_Maker::DRU_users_folder(), name, DRU_account_request_wait_seconds()) != DRU_ACCOUNT_LOCKED) {
    std::fputs("Force logout: The user directory does not exist.\n", stderr);
    return;
  }
  const std::string file = lock.DRU_folder() + "/" + KOT_account_login_file_name;
  if (!web_sessions_is_file(file)) {
    std::fputs("Force logout: The login context file does not exist.\n", stderr);
    return;
  }
  ZQ_Root *read = web_sessions_read_record(file, KOT_Account_Login::KOF_class_record());
  if (!read) return;
  ZQ_Ref<KOT_Account_Login> context(static_cast<KOT_Account_Login *>(read));
  context->KOT_remove_token(gone->get_DRU_token());
  context->set_KOT_channel(KOT_NO_CHANNEL);
  web_sessions_write_record(context.get(), file);
}

}  // namespace

void DRU_web_set_up_sessions() {
  web_sessions_table();
}

// ---- The table ----

int DRU_Web_Image_Maker::DRU_compare_sessions_by_token(DRU_Web_User_Facility *a, DRU_Web_User_Facility *b) {
  const std::string_view x = web_sessions_view_of(a ? a->get_DRU_token() : nullptr);
  const std::string_view y = web_sessions_view_of(b ? b->get_DRU_token() : nullptr);
  const int c = x.compare(y);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int DRU_Web_Image_Maker::DRU_compare_token_with_session(KOF_String *token, DRU_Web_User_Facility *session) {
  const int c = web_sessions_view_of(token).compare(web_sessions_view_of(session ? session->get_DRU_token() : nullptr));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

uint32_t DRU_Web_Image_Maker::DRU_session_count() {
  Web_Session_Table &t = web_sessions_table();
  std::lock_guard<std::mutex> hold(t.lock);
  return uint32_t(t.sessions.size());
}

DRU_Web_User_Facility *DRU_Web_Image_Maker::DRU_session_with_token(KOF_String *token) {
  if (!web_sessions_present(token)) return nullptr;
  Web_Session_Table &t = web_sessions_table();
  std::lock_guard<std::mutex> hold(t.lock);
  const int32_t at = web_sessions_find_token(t, token);
  return at < 0 ? nullptr : t.sessions[size_t(at)];
}

void DRU_Web_Image_Maker::DRU_remove_all_sessions(double wait_seconds) {
  std::vector<DRU_Web_User_Facility *> gone;
  {
    Web_Session_Table &t = web_sessions_table();
    std::lock_guard<std::mutex> hold(t.lock);
    gone.swap(t.sessions);
    t.guest_peers.clear();
    t.last_prune_time = 0;
  }
  // A request under way holds its session until it ends; given time, each
  // session is let go here once those requests have let go of it (the
  // table's is then its last reference), so that its books go on this
  // thread, before the caller goes on.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, wait_seconds));
  for (DRU_Web_User_Facility *s : gone) {
    while (s->get_KOF_retain_count() > 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s->KOF_release();
  }
}

double DRU_Web_Image_Maker::get_DRU_last_prune_time() {
  Web_Session_Table &t = web_sessions_table();
  std::lock_guard<std::mutex> hold(t.lock);
  return t.last_prune_time;
}

void DRU_Web_Image_Maker::set_DRU_last_prune_time(double seconds) {
  Web_Session_Table &t = web_sessions_table();
  std::lock_guard<std::mutex> hold(t.lock);
  t.last_prune_time = seconds;
}

// ---- The per-peer throttle ----
// The process's login throttle, shared with every other maker that takes
// passwords: a peer locked out there is locked out here too.

bool DRU_Web_Image_Maker::peer_may_log_in() const {
  if (!client_record || !client_record->peer_address[0]) return true;
  return !DRU_Login_Throttle::DRU_shared_throttle().DRU_is_locked(std::string(), client_record->peer_address);
}

void DRU_Web_Image_Maker::count_peer_failure() {
  // A failure the account check counted already (or one it refused
  // unchecked while locked) is not counted again.
  const bool counted = failed_attempt == 2;
  failed_attempt = 0;
  if (counted || !client_record || !client_record->peer_address[0]) return;
  DRU_Login_Throttle::DRU_shared_throttle().DRU_count_failure(std::string(), client_record->peer_address);
}

// ---- Account files ----

std::string DRU_Web_Image_Maker::account_folder() const { return web_sessions_folder_of_account(web_sessions_view_of(user_name)); }

void DRU_Web_Image_Maker::DRU_read_login_context() {
  const std::string folder = account_folder();
  if (folder.empty()) return;
  const std::string file = folder + "/" + KOT_account_login_file_name;
  ZQ_Ref<KOF_String> path(KOF_new_string(file));
  work_file->set_KOF_path(path.get());
  if (!web_sessions_is_file(file)) {
    // A primed account has no login context before its first login: an
    // empty one, which only the primed password fills.
    if (web_sessions_is_file(folder + "/" + DRU_PRIMED_PASSWORD_FILE_NAME)) {
      ZQ_RELEASE(login_context);
      login_context = static_cast<KOT_Account_Login *>((new KOT_Account_Login)->KOF_init());
      return;
    }
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("DRU_read_login_context"), this, KOF_note("The login context file does not exist.\n"));
    return;
  }
  if (ZQ_Root *read = web_sessions_read_record(file, KOT_Account_Login::KOF_class_record())) {
    ZQ_RELEASE(login_context);
    login_context = static_cast<KOT_Account_Login *>(read);
  }
}

uint8_t DRU_Web_Image_Maker::DRU_write_login_context() {
  const std::string folder = account_folder();
  if (!login_context || folder.empty()) return 0;
  const std::string file = folder + "/" + KOT_account_login_file_name;
  ZQ_Ref<KOF_String> path(KOF_new_string(file));
  work_file->set_KOF_path(path.get());
  return web_sessions_write_record(login_context, file);
}

void DRU_Web_Image_Maker::DRU_read_account_features() {
  const std::string folder = account_folder();
  if (folder.empty()) return;
  if (!account_features) account_features = static_cast<KOT_Account_Features *>((new KOT_Account_Features)->KOF_init());
  const std::string file = folder + "/" + KOT_account_features_file_name;
  ZQ_Ref<KOF_String> path(KOF_new_string(file));
  work_file->set_KOF_path(path.get());
  // Without a features file, the account's initial template becomes it.
  if (!web_sessions_is_file(file)) {
    ZQ_Ref<KOT_Account_Features> made(DRU_copy_account_features_of_folder(folder, 0));
  }
  if (!web_sessions_is_file(file)) {
    web_sessions_print("Web response from account \"" + KOF_log_escaped(KOF_text(user_name)) +
          "\" is not possible because the account features does not exist.\nPath: " + file + "\n");
    return;
  }
  if (ZQ_Root *read = web_sessions_read_record(file, KOT_Account_Features::KOF_class_record())) {
    ZQ_RELEASE(account_features);
    account_features = static_cast<KOT_Account_Features *>(read);
  }
}

uint8_t DRU_Web_Image_Maker::DRU_verify_account() {
  // 1. The account folder.
  // Failed logins (a typed password that does not check out, for an
  // account or none) count; a session's token that its account withdrew
  // is no guess (tokens are 128 random bits) and counts nothing, so a
  // stale page that keeps polling locks no one out.
  //
  // A typed password goes through the process's login throttle first, as
  // every other login does: per account name across all peers and per
  // peer. While either is locked (or the account's own attempt limit
  // holds) the password is not checked and the answer is the one of a
  // wrong password, whatever sessions the account has.
  const bool typed = web_sessions_present(password);
  const std::string name = KOF_text(user_name);
  const std::string peer = request ? std::string(request->get_DRU_peer_address()) : std::string();
  DRU_Login_Throttle &throttle = DRU_Login_Throttle::DRU_shared_throttle();
  auto failed = [&]() -> uint8_t {
    if (typed) throttle.DRU_count_failure(name, peer);
    failed_attempt = typed ? 2 : 0;
    return 0;
  };
  if (typed && throttle.DRU_is_locked(name, peer)) {
    failed_attempt = 2;
    return 0;
  }
  // The account's records are read, changed and written under its lock
  // (held to the end of the request); an account folder that is a
  // symbolic link is no account.
  switch (account_lock.DRU_lock(DRU_users_folder(), name, DRU_account_request_wait_seconds())) {
    case DRU_ACCOUNT_LOCKED: break;
    case DRU_ACCOUNT_BUSY:
      // Nothing was checked: not a failed login.
      account_busy = 1;
      failed_attempt = 0;
      web_sessions_print("Account \"" + KOF_log_escaped(name) + "\" is busy: its records are being changed.\n");
      return 0;
    default: return failed();
  }
  const std::string folder = account_folder();
  if (folder.empty()) return failed();
  {
    ZQ_Ref<KOF_String> path(KOF_new_string(folder));
    work_file->set_KOF_path(path.get());
  }
  // 2, 3. The login context and the password: the typed one (an Argon2id
  // check, constant time; an empty stored password accepts nothing), or,
  // without one, the session that logged in with it under this token.
  DRU_read_login_context();
  if (!login_context) return failed();
  if (typed && !login_context->get_KOT_login_enabled() &&
      ZQP_clock_now() - login_context->get_KOT_attempt_window_start() <= KOT_LOGIN_LOCK_SECONDS) {
    failed_attempt = 2;
    return 0;
  }
  bool matches = false;
  if (typed) {
    matches = login_context->KOT_password_matches(password);
    // An administrator's primed "password.txt" logs in here as it does for
    // the "file" maker, and is kept hashed from then on.
    if (!matches) {
      std::string note;
      matches = DRU_accept_primed_password(folder, KOF_text(user_name), login_context, password, &note);
      if (!note.empty()) web_sessions_print(note);
    }
  } else if (session && !session->get_DRU_guest_flag()) {
    matches = web_sessions_view_of(session->get_DRU_user_name()) == web_sessions_view_of(user_name);
  }
  if (!matches) {
    // A wrong password counts: for the account here, for the peer once the
    // client record is known.
    if (typed) {
      login_context->KOT_count_attempt();
      DRU_write_login_context();
    }
    return failed();
  }
  // 4. A token must be one the account issued.
  if (KOF_String *held = get_DRU_token(); web_sessions_present(held) && !login_context->KOT_has_token(held)) {
    // A page left open after its session ended sends it: a routine event.
    if (DRU_server_report_level() >= 2 || KOF_Console::get_KOF_shared_console()->get_KOF_developer_report_printing())
      web_sessions_print("Token for account \"" + KOF_log_escaped(KOF_text(user_name)) + "\" is invalid.\n");
    return 0;
  }
  // 5, 6. The features, and web access.
  DRU_read_account_features();
  const bool web = account_features && (account_features->get_KOT_client_access() & 1u);
  if (!web) web_sessions_print("Client access type for account \"" + KOF_log_escaped(KOF_text(user_name)) + "\" is not web.\n");
  // 7. The work file names the login context again.
  ZQ_Ref<KOF_String> path(KOF_new_string(folder + "/" + KOT_account_login_file_name));
  work_file->set_KOF_path(path.get());
  return web ? 1 : 0;
}

// ---- Sessions ----

uint8_t DRU_Web_Image_Maker::DRU_attach_session() {
  if (session) return 1;
  Web_Session_Table &t = web_sessions_table();
  KOF_String *held = get_DRU_token();
  if (web_sessions_present(held)) {
    // Idle sessions past their time are over whatever the table holds: a
    // request for one finds none (and the spacing-bound pruning takes the
    // others).
    DRU_prune_sessions();
    const double now = ZQP_clock_now();
    DRU_Web_User_Facility *expired = nullptr;
    {
      std::lock_guard<std::mutex> hold(t.lock);
      const int32_t at = web_sessions_find_token(t, held);
      DRU_Web_User_Facility *found = at < 0 ? nullptr : t.sessions[size_t(at)];
      if (found && !found->get_DRU_serving_maker() && web_sessions_expired(found, now)) {
        web_sessions_take_out(t, found);
        expired = found;
        found = nullptr;
      }
      if (found) {
        // A guest's page that comes back with its token has taken it up.
        if (auto guest = t.guest_peers.find(found); guest != t.guest_peers.end()) guest->second.last_request = now;
        session = found;
        session->KOF_retain();
        session->set_DRU_superseded_flag(0);
        stored_reply_flag = session->DRU_stored_reply_state_for(document_number);
        return 1;
      }
    }
    if (expired) {
      if (!expired->get_DRU_guest_flag()) web_sessions_withdraw_pruned_token(expired);
      expired->KOF_release();
    }
    stored_reply_flag = -1;
    authorized = 0;
    page_kind = DRU_PAGE_LOGIN;
    return 0;
  }
  // A new session: for the account that logged in with this request, else
  // for a guest where guests may.
  ZQ_Ref<DRU_Web_User_Facility> made((new DRU_Web_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE));
  DRU_Web_User_Facility *fresh = made.get();
  bool tried_login = false, logged_in = false;
  if (account_features && (account_features->get_KOT_client_access() & 1u) && web_sessions_present(user_name) && verified) {
    tried_login = true;
    if (web_sessions_present(issued_token)) {
      fresh->set_DRU_user_name(user_name);
      fresh->set_DRU_password(password);
      fresh->set_DRU_token(issued_token);
      fresh->set_KOT_account_features(account_features);
      set_token_text(issued_token);
      logged_in = true;
    }
  }
  if (!logged_in) {
    if (DRU_allows_guests()) {
      if (!fresh->DRU_make_guest_token()) return 0;
      set_token_text(fresh->get_DRU_token());
    } else {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("DRU_attach_session"), this,
          KOF_note(tried_login ? "Failed to login to already verified user.\n" : "Guest logins are not permitted.\n"));
      return 0;
    }
  }
  // Room for it: a peer keeps at most its share of guest sessions, and the
  // table at most its cap of live sessions; the oldest idle guest (the
  // peer's own first) makes room. Without an idle guest to give way the
  // new session is refused.
  DRU_prune_sessions();
  std::vector<DRU_Web_User_Facility *> dropped;
  bool room = true;
  {
    const std::string peer = request ? std::string(request->get_DRU_peer_address()) : std::string();
    const size_t session_cap = size_t(web_sessions_setting(DRU_WEB_SESSION_LIMIT_KEY, DRU_WEB_DEFAULT_SESSION_LIMIT));
    const size_t peer_cap =
        size_t(web_sessions_setting(DRU_WEB_PEER_GUEST_LIMIT_KEY, DRU_WEB_DEFAULT_PEER_GUEST_LIMIT));
    const double now = ZQP_clock_now();
    const double in_use = web_sessions_setting(DRU_WEB_GUEST_IN_USE_KEY, DRU_WEB_GUEST_IN_USE_SECONDS);
    std::lock_guard<std::mutex> hold(t.lock);
    // The oldest guest that is not in use (of the peer, or of anyone for
    // an empty peer): one whose page never came back with its token, or
    // one no request came for within the in-use time. A guest whose page
    // is open (it polls) is in use, however many newcomers there are.
    auto oldest_idle_guest = [&](const std::string *of_peer) -> DRU_Web_User_Facility * {
      DRU_Web_User_Facility *oldest = nullptr;
      std::pair<bool, double> oldest_rank;
      for (DRU_Web_User_Facility *s : t.sessions) {
        if (!s->get_DRU_guest_flag() || s->get_DRU_serving_maker() || s == session) continue;
        auto found = t.guest_peers.find(s);
        const bool recorded = found != t.guest_peers.end();
        if (of_peer && (!recorded || found->second.peer != *of_peer)) continue;
        const double last = recorded ? found->second.last_request : 0;
        if (last > 0 && now - last <= in_use) continue;
        // Those never taken up go first (the oldest first), then the
        // longest unused.
        const std::pair<bool, double> rank{last > 0, last > 0 ? last : s->get_DRU_last_activity()};
        if (!oldest || rank < oldest_rank) {
          oldest = s;
          oldest_rank = rank;
        }
      }
      return oldest;
    };
    auto give_way = [&](DRU_Web_User_Facility *s) {
      web_sessions_take_out(t, s);
      dropped.push_back(s);
    };
    if (!logged_in && !peer.empty()) {
      size_t of_peer = 0;
      for (const auto &[s, record] : t.guest_peers) of_peer += record.peer == peer ? 1 : 0;
      while (room && of_peer >= peer_cap) {
        DRU_Web_User_Facility *oldest = oldest_idle_guest(&peer);
        if (oldest) {
          give_way(oldest);
          --of_peer;
        } else {
          room = false;
        }
      }
    }
    while (room && t.sessions.size() >= session_cap) {
      if (DRU_Web_User_Facility *oldest = oldest_idle_guest(nullptr)) give_way(oldest);
      else room = false;
    }
    if (room) {
      fresh->KOF_retain();  // the table's reference
      t.sessions.push_back(fresh);
      if (!logged_in) t.guest_peers[fresh] = Web_Guest_Record{peer, 0};
      web_sessions_sort_table(t);
    }
  }
  for (DRU_Web_User_Facility *s : dropped) s->KOF_release();
  if (!room) {
    no_room = 1;
    web_sessions_print(std::string("No room for another session: the ") +
                       (logged_in ? "sessions are all in use.\n" : "guest sessions are all in use.\n"));
    if (logged_in && login_context) {
      // The token issued for it is withdrawn again.
      login_context->KOT_remove_token(issued_token);
      DRU_write_login_context();
      issued_token->KOF_remove_all_elements();
    }
    set_token_text(nullptr);
    return 0;
  }
  fresh->KOF_retain();  // the maker's, while the request runs
  session = fresh;
  fresh->DRU_classify_user_agent(key_reader ? key_reader->DRU_value_for_key(user_agent_key) : nullptr);
  if (auto *manager = dynamic_cast<KOT_Document_Manager_Interface *>(fresh->get_KOT_document_manager())) {
    if (!manager->get_KOTN_current_document()) manager->KOTN_new_default_document();
  }
  stored_reply_flag = -1;
  return 1;
}

void DRU_Web_Image_Maker::DRU_release_session() {
  if (!session) {
    page_kind = DRU_PAGE_LOGIN;
    login_reason = DRU_LOGIN_SPURIOUS;
    return;
  }
  DRU_Web_User_Facility *gone = session;
  bool was_in_table = false;
  {
    Web_Session_Table &t = web_sessions_table();
    std::lock_guard<std::mutex> hold(t.lock);
    auto at = std::find(t.sessions.begin(), t.sessions.end(), gone);
    if (at != t.sessions.end()) {
      t.sessions.erase(at);
      was_in_table = true;
    }
    t.guest_peers.erase(gone);
  }
  DRU_web_forget_downloads_of(web_sessions_view_of(gone->get_DRU_token()));
  if (!was_in_table)
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("DRU_release_session"), this, KOF_note("Releasing a non managed user facilities.\n"));
  if (session_lock_held) gone->set_DRU_serving_maker(nullptr);
  gone->DRU_release_busy_lock_stamp(session_lock_held, 0);
  session_lock_held = 0;
  clear_session_context();
  session = nullptr;
  gone->KOF_release();                   // the maker's
  if (was_in_table) gone->KOF_release();  // the table's
  token = nullptr;
  token_text->KOF_remove_all_elements();
}

DRU_Web_User_Facility *DRU_Web_Image_Maker::DRU_log_in() {
  // 1. Nothing to log in to (a guest, or an unauthorized request).
  if (!authorized || !login_context) {
    page_kind = DRU_PAGE_MAIN;
    return nullptr;
  }
  // 2. The password was checked when the account was verified.
  if (!verified) {
    page_kind = DRU_PAGE_LOGIN;
    login_reason = DRU_LOGIN_FAILED_CONTACT;
    return nullptr;
  }
  // 3. The features and web access.
  if (!account_features) {
    page_kind = DRU_PAGE_LOGIN;
    login_reason = DRU_LOGIN_FAILED_INVALID;
    return nullptr;
  }
  if (!(account_features->get_KOT_client_access() & 1u)) {
    page_kind = DRU_PAGE_LOGIN;
    login_reason = DRU_LOGIN_NO_WEB_ACCESS;
    return nullptr;
  }
  // An account that asks for a second factor gets no token here: the
  // login page has no second round.
  if (account_features->get_KOT_login_security_type() == 2) {
    page_kind = DRU_PAGE_LOGIN;
    login_reason = DRU_LOGIN_FAILED_CONTACT;
    return nullptr;
  }
  // 4. Expiry.
  if (!account_features->KOT_never_expires() &&
      ZQP_clock_now() > account_features->get_KOT_expiration_date()->get_KOF_seconds_since_1970()) {
    page_kind = DRU_PAGE_LOGIN;
    login_reason = DRU_LOGIN_EXPIRED;
    return nullptr;
  }
  // 5. Without a token, the user's session that exists already.
  KOF_String *held = get_DRU_token();
  if (!web_sessions_present(held)) {
    DRU_Web_User_Facility *existing = nullptr;
    std::vector<DRU_Web_User_Facility *> withdrawn;
    {
      Web_Session_Table &t = web_sessions_table();
      std::lock_guard<std::mutex> hold(t.lock);
      for (DRU_Web_User_Facility *&s : t.sessions) {
        if (existing || s->get_DRU_guest_flag() ||
            web_sessions_view_of(s->get_DRU_user_name()) != web_sessions_view_of(user_name))
          continue;
        if (login_context->KOT_has_token(s->get_DRU_token())) {
          existing = s;
        } else if (s != session) {
          // Its token was logged out elsewhere: the session is over.
          withdrawn.push_back(s);
          t.guest_peers.erase(s);
          s = nullptr;
        }
      }
      if (!withdrawn.empty())
        t.sessions.erase(std::remove(t.sessions.begin(), t.sessions.end(), nullptr), t.sessions.end());
    }
    for (DRU_Web_User_Facility *s : withdrawn) s->KOF_release();
    if (existing) {
      // The account keeps its one session (and its work), but this login
      // gets a token of its own: the session's earlier token is withdrawn,
      // so whoever held it holds nothing now.
      KOF_String *fresh = login_context->KOT_issue_token(nullptr);
      ZQ_Ref<KOF_String> issued(KOF_new_string(web_sessions_view_of(fresh)));
      bool rekeyed = false;
      if (web_sessions_present(issued.get())) {
        Web_Session_Table &t = web_sessions_table();
        std::lock_guard<std::mutex> hold(t.lock);
        if (std::find(t.sessions.begin(), t.sessions.end(), existing) != t.sessions.end()) {
          if (web_sessions_present(existing->get_DRU_token())) {
            t.taken_over.emplace_back(web_sessions_view_of(existing->get_DRU_token()));
            if (t.taken_over.size() > k_taken_over_kept) t.taken_over.pop_front();
          }
          login_context->KOT_remove_token(existing->get_DRU_token());
          existing->set_DRU_token(issued.get());
          existing->set_DRU_superseded_flag(0);
          // Taken up now: not idle, whatever its age.
          existing->set_DRU_last_activity(ZQP_clock_now());
          web_sessions_sort_table(t);
          set_token_text(issued.get());
          rekeyed = true;
        }
      }
      if (!rekeyed && web_sessions_present(issued.get())) login_context->KOT_remove_token(issued.get());
      DRU_write_login_context();
      if (DRU_server_report_level() >= 2)
        web_sessions_print("Login for account \"" + KOF_log_escaped(KOF_text(user_name)) +
                           (rekeyed ? "\" succeeded.\n" : "\" failed.\n"));
      if (rekeyed) {
        page_kind = DRU_PAGE_MAIN;
        return existing;
      }
      failed_attempt = 1;
      authorized = 0;
      page_kind = DRU_PAGE_LOGIN;
      login_reason = DRU_LOGIN_FAILED_INVALID;
      return nullptr;
    }
  }
  // 6. The login record issues a token (within its attempt limits).
  KOF_String *issued = login_context->KOT_issue_token(held);
  issued_token->KOF_remove_all_elements();
  if (web_sessions_present(issued)) issued_token->KOF_append_c_string(KOF_C_String{issued->characters, issued->length});
  DRU_write_login_context();
  // 7. The report.
  if (DRU_server_report_level() >= 2)
    web_sessions_print("Login for account \"" + KOF_log_escaped(KOF_text(user_name)) + (web_sessions_present(issued_token) ? "\" succeeded.\n" : "\" failed.\n"));
  // 8. The main page, or the login page again.
  if (web_sessions_present(issued_token)) {
    page_kind = DRU_PAGE_MAIN;
    return nullptr;
  }
  failed_attempt = 1;
  authorized = 0;
  page_kind = DRU_PAGE_LOGIN;
  login_reason = DRU_LOGIN_FAILED_INVALID;
  return nullptr;
}

void DRU_Web_Image_Maker::DRU_force_logout() {
  // 1. The token leaves the account's login context, and so does the
  // channel: the record as it is now, read and written under the
  // account's lock.
  if (login_context && account_lock.DRU_lock(DRU_users_folder(), KOF_text(user_name), DRU_account_request_wait_seconds()) ==
                           DRU_ACCOUNT_LOCKED) {
    DRU_read_login_context();
    login_context->KOT_remove_token(get_DRU_token());
    login_context->set_KOT_channel(KOT_NO_CHANNEL);
    DRU_write_login_context();
  }
  // 2. The session goes; the login page says so.
  DRU_release_session();
  page_kind = DRU_PAGE_LOGIN;
  login_reason = DRU_LOGIN_LOGGED_OUT;
  // 3, 4. Pruning.
  DRU_prune_sessions();
}

void DRU_Web_Image_Maker::DRU_prune_sessions() {
  const double now = ZQP_clock_now();
  Web_Session_Table &t = web_sessions_table();
  std::vector<DRU_Web_User_Facility *> gone;
  {
    std::lock_guard<std::mutex> hold(t.lock);
    // Every idle session past its time goes, however few there are; the
    // spacing only bounds how often the table is walked.
    if (now - t.last_prune_time < DRU_WEB_PRUNE_SPACING) return;
    t.last_prune_time = now;
    for (DRU_Web_User_Facility *&s : t.sessions) {
      if (s == session || s->get_DRU_serving_maker()) continue;
      if (web_sessions_expired(s, now)) {
        t.guest_peers.erase(s);
        gone.push_back(s);
        s = nullptr;
      }
    }
    if (!gone.empty())
      t.sessions.erase(std::remove(t.sessions.begin(), t.sessions.end(), nullptr), t.sessions.end());
  }
  for (DRU_Web_User_Facility *s : gone) {
    DRU_web_forget_downloads_of(web_sessions_view_of(s->get_DRU_token()));
    if (!s->get_DRU_guest_flag()) web_sessions_withdraw_pruned_token(s);
    s->KOF_release();
  }
}

void DRU_Web_Image_Maker::DRU_switch_session(DRU_Web_User_Facility *other) {
  if (!other) return;
  other->KOF_retain();
  if (session) {
    if (session_lock_held) session->set_DRU_serving_maker(nullptr);
    session->DRU_release_busy_lock_stamp(session_lock_held, 0);
    session->KOF_release();
  }
  session_lock_held = 0;
  other->KOT_lock_session();
  session = other;
  session_lock_held = 1;
  session->set_DRU_superseded_flag(0);
  session->set_DRU_serving_maker(this);
  fill_session_context();
  auto *document = dynamic_cast<KOT_Document *>(current_document);
  document_number = document ? document->get_KOTN_serial_number() : -1;
  stored_reply_flag = session->DRU_stored_reply_state_for(document_number);
  user_name->KOF_remove_all_elements();
  if (KOF_String *name = session->get_DRU_user_name(); web_sessions_present(name))
    user_name->KOF_append_c_string(KOF_C_String{name->characters, name->length});
  password->KOF_remove_all_elements();
  set_token_text(session->get_DRU_token());
  document_name = nullptr;
}

uint8_t DRU_Web_Image_Maker::DRU_switch_login() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(application_edit_object);
  if (!edit || !session) return 0;
  ZQ_Ref<KOF_String> new_token(KOF_new_string(web_sessions_view_of(edit->get_KOT_login_token())));
  ZQ_Ref<KOF_String> new_user(KOF_new_string(web_sessions_view_of(edit->get_KOT_login_user_name())));
  ZQ_Ref<KOF_String> new_password(KOF_new_string(web_sessions_view_of(edit->get_KOT_login_password())));
  Web_Session_Table &t = web_sessions_table();
  // 1, 2. A session of the new token takes over.
  DRU_Web_User_Facility *found = nullptr;
  if (web_sessions_present(new_token.get())) {
    std::lock_guard<std::mutex> hold(t.lock);
    const int32_t at = web_sessions_find_token(t, new_token.get());
    if (at >= 0) found = t.sessions[size_t(at)];
  }
  if (found) {
    session->set_DRU_superseded_flag(1);
    DRU_switch_session(found);
    page_kind = DRU_PAGE_MAIN;
    return 1;
  }
  // 3. Otherwise the new account must check out.
  user_name->KOF_remove_all_elements();
  user_name->KOF_append_c_string(KOF_C_String{new_user->characters, new_user->length});
  password->KOF_remove_all_elements();
  password->KOF_append_c_string(KOF_C_String{new_password->characters, new_password->length});
  set_token_text(new_token.get());
  ZQ_RELEASE(login_context);
  ZQ_RELEASE(account_features);
  DRU_Web_User_Facility *current = session;
  session = nullptr;  // the password, not the current session, vouches for the new account
  verified = DRU_verify_account();
  session = current;
  if (!verified) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("DRU_switch_login"), this, KOF_note("Login redirect where there is no stored user context.\n"));
    return 0;
  }
  const int32_t channel = DRU_server_channel();
  const int32_t stored = int32_t(login_context->get_KOT_channel());
  // 4. The same channel: another session of the user takes over.
  if (channel == stored) {
    DRU_Web_User_Facility *other = nullptr;
    {
      std::lock_guard<std::mutex> hold(t.lock);
      for (DRU_Web_User_Facility *s : t.sessions) {
        if (s != session && !s->get_DRU_guest_flag() && web_sessions_view_of(s->get_DRU_user_name()) == web_sessions_view_of(new_user.get())) {
          other = s;
          break;
        }
      }
    }
    if (other) {
      session->set_DRU_superseded_flag(1);
      other->set_DRU_user_name(new_user.get());
      other->set_DRU_token(new_token.get());
      DRU_switch_session(other);
      page_kind = DRU_PAGE_MAIN;
      return 1;
    }
  } else if (stored != -1) {
    // 5. The account lives on another channel: the raw channel reply.
    page_kind = DRU_PAGE_NOTHING;
    if (request) request->set_DRU_image_output_type(DRU_OUTPUT_RAW);
    return 1;
  }
  // 6. This session becomes the account's, pinned to this channel.
  login_context->set_KOT_channel(uint32_t(channel));
  DRU_write_login_context();
  {
    std::lock_guard<std::mutex> hold(t.lock);
    session->set_DRU_guest_flag(0);
    session->set_DRU_user_name(new_user.get());
    session->set_DRU_token(new_token.get());
    web_sessions_sort_table(t);
  }
  page_kind = DRU_PAGE_MAIN;
  return 1;
}
