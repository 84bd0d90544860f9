// Helpers shared by the file object and the resource directory (included by
// their .cpp files only): report lines, paths as the operating system takes
// them, the permission mode word, and forwarding to the file service.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_file_service.h"

#include <functional>
#include <string>

namespace kof_file_support {

// ---- Report lines: literal parts, paths and counts in one line ----

inline void print_piece(KOF_Stream *stream, const char *text) {
  stream->KOF_print_characters(KOF_note(text));
}
inline void print_piece(KOF_Stream *stream, KOF_String *text) { stream->KOF_print_string(text); }
inline void print_piece(KOF_Stream *stream, const std::string &text) {
  stream->KOF_print_characters(KOF_C_String{text.data(), uint32_t(text.size())});
}
inline void print_piece(KOF_Stream *stream, uint64_t count) {
  if (count <= 0xFFFFFFFFu) return stream->KOF_print_unsigned(uint32_t(count));
  print_piece(stream, std::to_string(count));
}

template <class... Pieces>
void print_line(KOF_Stream *stream, const Pieces &...pieces) {
  (print_piece(stream, pieces), ...);
}

// An action line on the shared stream, when the file reports actions.
template <class... Pieces>
void report_action(const KOF_File *file, const Pieces &...pieces) {
  if (file->reports_actions) print_line(KOF_Stream::get_KOF_shared_stream(), pieces...);
}

// A failure line on the shared console, when the file reports errors.
template <class... Pieces>
void report_error(const KOF_File *file, const Pieces &...pieces) {
  if (file->reports_errors) print_line(KOF_Console::get_KOF_shared_console(), pieces...);
}

// ---- Paths and modes ----

// The path as the operating system takes it; false when it holds a zero
// byte (the system would see a different, shorter path).
inline bool os_path(const KOF_String_Implementation *s, std::string &out) {
  out = KOF_text(s);
  return out.find('\0') == std::string::npos;
}

// The nine permission flags as a mode word, owner read (0400) down to other
// execute (0001).
inline uint32_t mode_word(const KOF_File *f) {
  return (f->owner_read ? 0400u : 0) | (f->owner_write ? 0200u : 0) | (f->owner_execute ? 0100u : 0) |
         (f->group_read ? 0040u : 0) | (f->group_write ? 0020u : 0) | (f->group_execute ? 0010u : 0) |
         (f->other_read ? 0004u : 0) | (f->other_write ? 0002u : 0) | (f->other_execute ? 0001u : 0);
}

// ---- Forwarding to the file service ----

// Forwarding modes: -1 local only, 0 off, 2 the service only, 3 the service
// first and then the local work.
inline int forwarding_mode(const KOF_File *file) {
  if (!file->file_service) return KOF_FORWARD_LOCAL_ONLY;
  switch (file->file_service->kind) {
    case KOF_FORWARD_OFF: return KOF_FORWARD_OFF;
    case KOF_FORWARD_SERVICE_ONLY: return KOF_FORWARD_SERVICE_ONLY;
    case KOF_FORWARD_SERVICE_THEN_LOCAL: return KOF_FORWARD_SERVICE_THEN_LOCAL;
    default: return KOF_FORWARD_LOCAL_ONLY;
  }
}

// Runs an operation the way `mode` says: mode 0 runs nothing and answers 0;
// mode 2 answers what the service's version answers; mode 3 asks the
// service's version and then answers what the local version answers; any
// other mode runs the local version only. Under modes 2 and 3 the file's
// service is told the file first. `service` is the one to ask (the file's
// service, or a view of it that can do the operation); when it is null,
// mode 2 answers 0 and mode 3 runs only the local version. `local_version`
// is called with the file and `args`.
template <class Service, class Result, class... Params, class Owner, class Local, class... Args>
Result forward_operation(int mode, Owner *file, Service *service, Result (Service::*service_version)(Params...),
                         Local local_version, Args... args) {
  if (mode == KOF_FORWARD_OFF) return Result();
  if (mode == KOF_FORWARD_SERVICE_ONLY || mode == KOF_FORWARD_SERVICE_THEN_LOCAL) {
    file->file_service->file = file;
    if (mode == KOF_FORWARD_SERVICE_ONLY) {
      if (!service) return Result();
      return (service->*service_version)(args...);
    }
    if (service) (service->*service_version)(args...);
  }
  return std::invoke(local_version, file, args...);
}

}  // namespace kof_file_support
