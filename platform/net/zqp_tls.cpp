/*
 * Runs TLS sessions over sockets that the caller has already connected, calling OpenSSL through a
 * table of looked-up functions. Starting a session builds a context, then a connection on the
 * socket, then shakes hands; any failure on the way frees what exists and gives nil. Handshake,
 * read and write share one pattern: call OpenSSL, and if it cannot go on, let tls_wait poll the
 * socket and repeat the call. The trust file and the time-out are process-wide settings, while a
 * session has no lock of its own and must be used by one thread at a time.
 */
#include "platform/net/zqp_tls.h"

// OpenSSL (libssl and the libcrypto it needs) is loaded on first use.
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <arpa/inet.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/loader/zqp_optional_library.h"

namespace {

// The OpenSSL functions this file calls, looked up once (libcrypto's
// through libssl, which depends on it).
#define ZQP_TLS_OPENSSL_FUNCTIONS(F)   \
  F(ERR_clear_error)                   \
  F(ERR_error_string_n)                \
  F(ERR_peek_last_error)               \
  F(SSL_CTX_ctrl)                      \
  F(SSL_CTX_free)                      \
  F(SSL_CTX_load_verify_locations)     \
  F(SSL_CTX_new)                       \
  F(SSL_CTX_set_default_verify_paths)  \
  F(SSL_CTX_set_verify)                \
  F(SSL_CTX_use_PrivateKey_file)       \
  F(SSL_CTX_use_certificate_chain_file) \
  F(SSL_accept)                        \
  F(SSL_connect)                       \
  F(SSL_ctrl)                          \
  F(SSL_free)                          \
  F(SSL_get0_param)                    \
  F(SSL_get_error)                     \
  F(SSL_get_verify_result)             \
  F(SSL_new)                           \
  F(SSL_read)                          \
  F(SSL_set_fd)                        \
  F(SSL_shutdown)                      \
  F(SSL_write)                         \
  F(TLS_client_method)                 \
  F(TLS_server_method)                 \
  F(X509_VERIFY_PARAM_set1_host)       \
  F(X509_VERIFY_PARAM_set1_ip_asc)     \
  F(X509_verify_cert_error_string)

struct ZQP_Tls_Openssl {
  ZQP_TLS_OPENSSL_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_TLS_OPENSSL_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};

// The table, or nil with the report in `error`.
const ZQP_Tls_Openssl *tls_openssl(std::string *error) {
  return ZQP_optional_table<ZQP_Tls_Openssl>("TLS", ZQP_OPENSSL_SSL_SONAME, error);
}
#undef ZQP_TLS_OPENSSL_FUNCTIONS

}  // namespace

// Owns the context and the connection but not the socket: SSL_set_fd attaches it without taking it
// over, so freeing the session leaves it open.
struct ZQP_TLS_Session {
  const ZQP_Tls_Openssl *api = nullptr;
  SSL_CTX *context = nullptr;
  SSL *ssl = nullptr;
  int socket = -1;
};

namespace {

// Guards tls_trust_file only; the time-out is atomic and is read without it.
std::mutex tls_settings_lock;
std::string tls_trust_file;  // empty: the system's authorities
std::atomic<int32_t> tls_timeout_ms{30000};

void tls_error(const ZQP_Tls_Openssl *api, char *error, uint32_t capacity, const std::string &text) {
  if (!error || capacity == 0) return;
  // Peeks at the newest entry of OpenSSL's error queue, which is kept per thread, so this must run
  // on the thread whose call failed and before anything clears the queue. Without a table there is
  // no queue to ask and the text stands alone.
  unsigned long code = api ? api->ERR_peek_last_error() : 0;
  std::string full = text;
  if (code) {
    char detail[256];
    api->ERR_error_string_n(code, detail, sizeof detail);
    full += ": ";
    full += detail;
  }
  // Cuts the text to fit and still ends it with a zero: a capacity of 8 keeps 7 characters.
  snprintf(error, capacity, "%s", full.c_str());
  // SSL_get_error also consults the queue, so an entry left here could make a later call look
  // failed.
  if (api) api->ERR_clear_error();
}

// Waits for what the last call asked for; false on time-out or error.
bool tls_wait(ZQP_TLS_Session *session, int result) {
  const ZQP_Tls_Openssl *api = session->api;
  // Must directly follow the call that gave `result`, on the same thread. The direction to wait
  // for comes from OpenSSL and not from the operation: a write may have to wait for incoming
  // bytes.
  int reason = api->SSL_get_error(session->ssl, result);
  short events = reason == SSL_ERROR_WANT_READ ? POLLIN : reason == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
  // Any other reason, such as a closed stream or a protocol error, cannot be cured by waiting.
  if (!events) return false;
  pollfd wait_for{session->socket, events, 0};
  int ready;
  // A signal only interrupts the wait; the poll then starts again with the full time-out.
  do {
    ready = poll(&wait_for, 1, tls_timeout_ms.load());
  } while (ready < 0 && errno == EINTR);
  // A hang-up or socket error also counts as ready: the repeated OpenSSL call then meets the
  // failure itself.
  return ready == 1;
}

// Also takes half-built sessions, whose connection or context is still nil, but `api` must be set
// before the first failure can lead here.
void tls_free(ZQP_TLS_Session *session) {
  if (!session) return;
  const ZQP_Tls_Openssl *api = session->api;
  if (session->ssl) api->SSL_free(session->ssl);
  if (session->context) api->SSL_CTX_free(session->context);
  delete session;
}

bool tls_handshake(ZQP_TLS_Session *session, bool client) {
  const ZQP_Tls_Openssl *api = session->api;
  for (;;) {
    int result = client ? api->SSL_connect(session->ssl) : api->SSL_accept(session->ssl);
    if (result == 1) return true;
    if (!tls_wait(session, result)) return false;
  }
}

}  // namespace

extern "C" {

void ZQP_set_tls_trust_file(const char *path) {
  std::lock_guard<std::mutex> hold(tls_settings_lock);
  tls_trust_file = path ? path : "";
}

// Zero or a negative value restores the 30 seconds; poll would take a negative one as no time-out
// at all.
void ZQP_set_tls_timeout_milliseconds(int32_t milliseconds) { tls_timeout_ms.store(milliseconds > 0 ? milliseconds : 30000); }

ZQP_TLS_Session *ZQP_tls_start_client(int socket, const char *host, char *error, uint32_t capacity) {
  if (socket < 0 || !host || !host[0]) {
    tls_error(nullptr, error, capacity, "No connection or host for TLS");
    return nullptr;
  }
  std::string missing;
  const ZQP_Tls_Openssl *api = tls_openssl(&missing);
  if (!api) {
    tls_error(nullptr, error, capacity, missing);
    return nullptr;
  }
  auto *session = new ZQP_TLS_Session;
  session->api = api;
  session->socket = socket;
  session->context = api->SSL_CTX_new(api->TLS_client_method());
  if (!session->context) {
    tls_error(api, error, capacity, "Cannot make a TLS context");
    tls_free(session);
    return nullptr;
  }
  // The headers offer this setting as a macro over SSL_CTX_ctrl, and a macro has no symbol to look
  // up, so the underlying function is called. Versions before TLS 1.2 are refused.
  api->SSL_CTX_ctrl(session->context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr);
  // Makes the handshake itself fail when the certificate does not verify; with no callback,
  // OpenSSL's own verdict stands.
  api->SSL_CTX_set_verify(session->context, SSL_VERIFY_PEER, nullptr);
  // Copied so that the lock is not held while the authorities are read from disk.
  std::string trust;
  {
    std::lock_guard<std::mutex> hold(tls_settings_lock);
    trust = tls_trust_file;
  }
  // A trust file replaces the system's authorities for this session; it does not add to them.
  int loaded = trust.empty() ? api->SSL_CTX_set_default_verify_paths(session->context)
                             : api->SSL_CTX_load_verify_locations(session->context, trust.c_str(), nullptr);
  if (loaded != 1) {
    tls_error(api, error, capacity, "Cannot load the trusted authorities");
    tls_free(session);
    return nullptr;
  }
  session->ssl = api->SSL_new(session->context);
  if (!session->ssl || api->SSL_set_fd(session->ssl, socket) != 1) {
    tls_error(api, error, capacity, "Cannot make a TLS connection");
    tls_free(session);
    return nullptr;
  }
  // The expected name has to be in place before the handshake, because the certificate is verified
  // during it.
  X509_VERIFY_PARAM *check = api->SSL_get0_param(session->ssl);
  unsigned char address[16];
  bool numeric = inet_pton(AF_INET, host, address) == 1 || inet_pton(AF_INET6, host, address) == 1;
  int named = numeric ? api->X509_VERIFY_PARAM_set1_ip_asc(check, host) : api->X509_VERIFY_PARAM_set1_host(check, host, 0);
  // Server name indication carries host names only, so a numeric address is not sent. It lets a
  // server with several names choose the matching certificate.
  if (!numeric) api->SSL_ctrl(session->ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char *>(host));
  if (named != 1) {
    tls_error(api, error, capacity, "Cannot set the host to check");
    tls_free(session);
    return nullptr;
  }
  if (!tls_handshake(session, true)) {
    // Read before tls_free takes the connection away. X509_V_OK here means that the handshake
    // failed for another reason, such as a time-out.
    long verdict = api->SSL_get_verify_result(session->ssl);
    tls_error(api, error, capacity,
              verdict != X509_V_OK ? std::string("Certificate refused: ") + api->X509_verify_cert_error_string(verdict)
                                   : std::string("TLS handshake failed"));
    tls_free(session);
    return nullptr;
  }
  return session;
}

ZQP_TLS_Session *ZQP_tls_start_server(int socket, const char *certificate_file, const char *key_file) {
  if (socket < 0 || !certificate_file || !key_file) return nullptr;
  const ZQP_Tls_Openssl *api = tls_openssl(nullptr);
  if (!api) return nullptr;
  auto *session = new ZQP_TLS_Session;
  session->api = api;
  session->socket = socket;
  session->context = api->SSL_CTX_new(api->TLS_server_method());
  // The certificate goes first, so that loading the key can also fail when it does not belong to
  // that certificate. The context is tested before either call uses it.
  if (!session->context || api->SSL_CTX_use_certificate_chain_file(session->context, certificate_file) != 1 ||
      api->SSL_CTX_use_PrivateKey_file(session->context, key_file, SSL_FILETYPE_PEM) != 1) {
    api->ERR_clear_error();
    tls_free(session);
    return nullptr;
  }
  session->ssl = api->SSL_new(session->context);
  if (!session->ssl || api->SSL_set_fd(session->ssl, socket) != 1 || !tls_handshake(session, false)) {
    api->ERR_clear_error();
    tls_free(session);
    return nullptr;
  }
  return session;
}

int ZQP_tls_write(ZQP_TLS_Session *session, const void *bytes, uint32_t count) {
  if (!session || (!bytes && count)) return 0;
  const ZQP_Tls_Openssl *api = session->api;
  const char *at = static_cast<const char *>(bytes);
  while (count > 0) {
    // The length is an int, so one call is capped at 1 GiB: 3000000000 bytes go as two calls of
    // 1073741824 and one of 852516352. After a wait the same pointer and length are passed again,
    // which OpenSSL requires of a repeated write.
    int written = api->SSL_write(session->ssl, at, int(count > 0x40000000u ? 0x40000000u : count));
    if (written > 0) {
      at += written;
      count -= uint32_t(written);
    } else if (!tls_wait(session, written)) {
      api->ERR_clear_error();
      return 0;
    }
  }
  return 1;
}

int32_t ZQP_tls_read(ZQP_TLS_Session *session, void *bytes, uint32_t count) {
  if (!session || !bytes || count == 0) return -1;
  const ZQP_Tls_Openssl *api = session->api;
  for (;;) {
    int got = api->SSL_read(session->ssl, bytes, int(count > 0x40000000u ? 0x40000000u : count));
    if (got > 0) return got;
    // Only the peer's close notice counts as the end of the stream; a connection that drops
    // without one gives -1, so a cut-off stream can be told from a finished one.
    if (api->SSL_get_error(session->ssl, got) == SSL_ERROR_ZERO_RETURN) return 0;
    if (!tls_wait(session, got)) {
      api->ERR_clear_error();
      return -1;
    }
  }
}

void ZQP_tls_end(ZQP_TLS_Session *session) {
  if (!session) return;
  const ZQP_Tls_Openssl *api = session->api;
  // Called once, this sends the close notice without waiting for the peer's.
  if (session->ssl) api->SSL_shutdown(session->ssl);
  api->ERR_clear_error();
  tls_free(session);
}
}
