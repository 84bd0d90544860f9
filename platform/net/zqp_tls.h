// TLS over a connected stream socket (OpenSSL), for protocols that upgrade
// a plain connection (SMTP's STARTTLS). The client always checks the
// peer's certificate: it must chain to a trusted authority (the system's,
// or those of the trust file a setting names) and name the host (a numeric
// address is matched as an address).
#pragma once

#include <stdint.h>

extern "C" {
typedef struct ZQP_TLS_Session ZQP_TLS_Session;

// Starts TLS as the client on `socket` (blocking or not). Nil on failure,
// with the reason in `error` (capacity bytes, zero-terminated) when given.
ZQP_TLS_Session *ZQP_tls_start_client(int socket, const char *host, char *error, uint32_t capacity);
// Starts TLS as the server on `socket` with a PEM certificate chain and key
// (files); nil on failure. Used by tests and by servers of the system.
ZQP_TLS_Session *ZQP_tls_start_server(int socket, const char *certificate_file, const char *key_file);
// Writes every byte: 1 done, 0 failed.
int ZQP_tls_write(ZQP_TLS_Session *session, const void *bytes, uint32_t count);
// One read of at most `count` bytes: the count read, 0 at the end of the
// stream, -1 on failure or time-out.
int32_t ZQP_tls_read(ZQP_TLS_Session *session, void *bytes, uint32_t count);
// Sends the close notice and frees the session; the socket stays open.
void ZQP_tls_end(ZQP_TLS_Session *session);

// Authorities trusted besides none: a PEM file, or nil for the system's.
void ZQP_set_tls_trust_file(const char *path);
// How long one handshake, read or write may wait (default 30 s).
void ZQP_set_tls_timeout_milliseconds(int32_t milliseconds);
}
