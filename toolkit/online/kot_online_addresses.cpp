#include "toolkit/online/kot_online_addresses.h"

#include "toolkit/documents/kot_controls_holder.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"

#include <cstring>
#include <mutex>
#include <string>

namespace {

struct Online_Address_Entry {
  const char *key;
  const char *placeholder;
};

constexpr Online_Address_Entry kot_online_address_table[KOT_ADDRESS_COUNT] = {
    {"KOT_support_address", "support@quorvel.invalid"},
    {"KOT_download_address", "https://download.quorvel.invalid/"},
    {"KOT_update_service_address", "https://update.quorvel.invalid"},
    {"KOT_online_manual_address", "https://manual.quorvel.invalid/"},
    {"KOT_forums_address", "https://forums.quorvel.invalid/"},
    {"KOT_web_login_address", "https://cloud.quorvel.invalid/login"},
};

std::mutex online_address_lock;
std::string online_address_override[KOT_ADDRESS_COUNT];
bool online_address_overridden[KOT_ADDRESS_COUNT] = {};

// The address set for this process or in the user defaults; false when
// neither sets one.
bool online_address_set_text(uint32_t which, std::string *text) {
  if (which >= KOT_ADDRESS_COUNT) return false;
  {
    std::lock_guard<std::mutex> hold(online_address_lock);
    if (online_address_overridden[which]) {
      *text = online_address_override[which];
      return true;
    }
  }
  if (KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults()) {
    ZQ_Ref<KOF_String> key(KOF_new_string(kot_online_address_table[which].key));
    KOF_String *value = defaults->KOF_string_for_key(key.get());
    if (value && value->length) {
      *text = KOF_text(value);
      return true;
    }
  }
  return false;
}

std::string online_address_text(uint32_t which) {
  if (which >= KOT_ADDRESS_COUNT) return std::string();
  std::string text;
  if (online_address_set_text(which, &text)) return text;
  return kot_online_address_table[which].placeholder;
}

void online_append(KOF_String *out, const std::string &text) {
  out->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

}  // namespace

const char *KOT_online_address_key(uint32_t which) {
  return which < KOT_ADDRESS_COUNT ? kot_online_address_table[which].key : "";
}

const char *KOT_online_address_default(uint32_t which) {
  return which < KOT_ADDRESS_COUNT ? kot_online_address_table[which].placeholder : "";
}

KOF_String *KOT_new_online_address(uint32_t which) {
  std::string text = online_address_text(which);
  auto *out = (new KOF_String)->KOF_init();
  online_append(out, text);
  return out;
}

KOF_String *KOT_new_set_online_address(uint32_t which) {
  std::string text;
  if (!online_address_set_text(which, &text) || text.empty()) return nullptr;
  auto *out = (new KOF_String)->KOF_init();
  online_append(out, text);
  return out;
}

namespace {

KOF_String *new_set_manual_address() { return KOT_new_set_online_address(KOT_ADDRESS_ONLINE_MANUAL); }

// The documents' window keys ask the manual's address through this.
[[maybe_unused]] const bool manual_address_registered =
    (KOT_set_manual_address_source(new_set_manual_address), true);

}  // namespace

void KOT_set_online_address(uint32_t which, KOF_String *value) {
  if (which >= KOT_ADDRESS_COUNT) return;
  std::lock_guard<std::mutex> hold(online_address_lock);
  online_address_overridden[which] = value != nullptr;
  online_address_override[which] = value ? KOF_text(value) : std::string();
}

void KOT_append_html_escaped(KOF_String *out, const char *characters, uint32_t length) {
  if (!out || !characters) return;
  std::string text;
  text.reserve(length);
  for (uint32_t i = 0; i < length; ++i) {
    switch (characters[i]) {
      case '&': text += "&amp;"; break;
      case '<': text += "&lt;"; break;
      case '>': text += "&gt;"; break;
      case '"': text += "&quot;"; break;
      case '\'': text += "&#39;"; break;
      default: text += characters[i];
    }
  }
  online_append(out, text);
}

void KOT_append_support_link(KOF_String *out) {
  if (!out) return;
  const std::string address = online_address_text(KOT_ADDRESS_SUPPORT_MAIL);
  online_append(out, "<a href=\"mailto:");
  KOT_append_html_escaped(out, address.data(), uint32_t(address.size()));
  online_append(out, "\">");
  KOT_append_html_escaped(out, address.data(), uint32_t(address.size()));
  online_append(out, "</a>");
}

void KOT_append_download_link(KOF_String *out) {
  if (!out) return;
  const std::string address = online_address_text(KOT_ADDRESS_DOWNLOAD_PAGE);
  online_append(out, "<a href=\"");
  KOT_append_html_escaped(out, address.data(), uint32_t(address.size()));
  online_append(out, "\">");
  KOT_append_html_escaped(out, address.data(), uint32_t(address.size()));
  online_append(out, "</a>");
}

uint32_t KOT_update_service_connection_type() {
  const std::string address = online_address_text(KOT_ADDRESS_UPDATE_SERVICE);
  return address.compare(0, 7, "http://") == 0 ? 4u : 5u;
}

KOF_String *KOT_new_update_service_host() {
  std::string address = online_address_text(KOT_ADDRESS_UPDATE_SERVICE);
  for (const char *scheme : {"http://", "https://"}) {
    const size_t n = std::strlen(scheme);
    if (address.compare(0, n, scheme) == 0) {
      address.erase(0, n);
      break;
    }
  }
  while (!address.empty() && address.back() == '/') address.pop_back();
  auto *out = (new KOF_String)->KOF_init();
  online_append(out, address);
  return out;
}
