/*
 * Keeps exported texts in one table shared by the whole process, filed under random keys. Making a
 * key first drops expired entries and the session's earlier one. A lookup checks the expiry and
 * copies the export under the table's lock, then looks for the session with the lock released. No
 * timer runs here: entries go only when one of these functions is called.
 */
#include "pageview/web/dru_web_downloads.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "pageview/web/dru_web_image_maker.h"
#include "platform/random/zqp_random.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {

struct Download_Entry {
  std::string session_token;
  double expires = 0;
  DRU_Web_Download download;
};

struct Download_Table {
  std::mutex lock;
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, Download_Entry, std::less<>> by_key;
};

Download_Table &downloads_table() {
  // Never deleted, so the table and its mutex outlast static destruction.
  static Download_Table *made = new Download_Table;
  return *made;
}

double downloads_lifetime() {
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  if (!defaults) return DRU_WEB_DEFAULT_DOWNLOAD_SECONDS;
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_WEB_DOWNLOAD_SECONDS_KEY));
  // An unset key counts as 0 and, like a zero or negative setting, gives the default.
  const double value = defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : 0;
  return value > 0 ? value : DRU_WEB_DEFAULT_DOWNLOAD_SECONDS;
}

// Drops the keys past their time and those of the token (the caller holds
// the lock).
void downloads_drop(Download_Table &t, std::string_view token, double now) {
  for (auto at = t.by_key.begin(); at != t.by_key.end();) {
    if (at->second.expires < now || (!token.empty() && at->second.session_token == token)) at = t.by_key.erase(at);
    else ++at;
  }
}

}  // namespace

std::string DRU_web_download_key(std::string_view session_token, const DRU_Web_Download &download, double now) {
  if (session_token.empty()) return {};
  uint8_t bits[16] = {};
  if (!ZQP_random_bytes(bits, sizeof bits)) return {};
  char text[2 * sizeof bits + 1];
  // Each terminator is overwritten by the next pair; the last lands in text[32], hence 33
  // characters. Byte 10 gives "0a".
  for (size_t i = 0; i < sizeof bits; ++i) std::snprintf(text + 2 * i, 3, "%02x", unsigned(bits[i]));
  std::string key(text, 2 * sizeof bits);
  Download_Table &t = downloads_table();
  std::lock_guard<std::mutex> hold(t.lock);
  // Must come before the insertion, or it would drop the new key too.
  downloads_drop(t, session_token, now);
  t.by_key[key] = Download_Entry{std::string(session_token), now + downloads_lifetime(), download};
  return key;
}

bool DRU_web_download_for_key(std::string_view key, double now, DRU_Web_Download *out) {
  if (key.empty()) return false;
  std::string token;
  {
    Download_Table &t = downloads_table();
    std::lock_guard<std::mutex> hold(t.lock);
    auto at = t.by_key.find(key);
    if (at == t.by_key.end()) return false;
    // With 600 seconds, a key made at 1000 still works at 1600 and fails after it.
    if (at->second.expires < now) {
      t.by_key.erase(at);
      return false;
    }
    token = at->second.session_token;
    if (out) *out = at->second.download;
  }
  // The session must still be there: an ended session's keys fetch
  // nothing, whether or not its end took them back yet.
  ZQ_Ref<KOF_String> held(KOF_new_string(token));
  if (DRU_Web_Image_Maker::DRU_session_with_token(held.get())) return true;
  // Takes the same non-recursive mutex, so the block above must have released it.
  DRU_web_forget_downloads_of(token);
  // Already filled above, so it is emptied again; the earlier failures leave it untouched.
  if (out) *out = DRU_Web_Download{};
  return false;
}

void DRU_web_forget_downloads_of(std::string_view session_token) {
  if (session_token.empty()) return;
  Download_Table &t = downloads_table();
  std::lock_guard<std::mutex> hold(t.lock);
  for (auto at = t.by_key.begin(); at != t.by_key.end();) {
    if (at->second.session_token == session_token) at = t.by_key.erase(at);
    else ++at;
  }
}

// Counts expired entries that nothing has dropped yet.
uint32_t DRU_web_download_count() {
  Download_Table &t = downloads_table();
  std::lock_guard<std::mutex> hold(t.lock);
  return uint32_t(t.by_key.size());
}
