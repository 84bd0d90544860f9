// The keys of the export page's Download links. A key names one export of
// one session: the text as it was exported, its type and the file name it
// is saved under. It fetches that export, and nothing else, for a short
// time (the setting "DRU_web_download_seconds", default ten minutes) and
// while its session lives; a session's next export, its logout or its end
// takes the key back. A key is 32 hexadecimal digits from the system's
// random source and never names the session's token, so the link can be
// copied, logged or followed from a history without handing over the
// session.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr const char *DRU_WEB_DOWNLOAD_SECONDS_KEY = "DRU_web_download_seconds";
constexpr double DRU_WEB_DEFAULT_DOWNLOAD_SECONDS = 600.0;
// The key's name in a request.
constexpr const char *DRU_WEB_DOWNLOAD_KEY_NAME = "download_key";

struct DRU_Web_Download {
  std::string bytes;
  uint32_t content_type = 0;
  std::string file_name;
};

// A new key for the session's export (the session named by its token),
// in place of the session's earlier key; empty when no random source
// answers (the page then offers no link).
std::string DRU_web_download_key(std::string_view session_token, const DRU_Web_Download &download, double now);
// The export the key names, while it lasts; false for an unknown key, one
// past its time (forgotten here), or one whose session has ended.
bool DRU_web_download_for_key(std::string_view key, double now, DRU_Web_Download *out);
// Takes back every key of the session's token.
void DRU_web_forget_downloads_of(std::string_view session_token);
// The keys held (for tests of their bounds).
uint32_t DRU_web_download_count();
