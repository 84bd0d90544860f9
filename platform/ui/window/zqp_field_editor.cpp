/*
 * Lends one text buffer per window to one client at a time, asking the client before editing
 * begins or ends.
 */
#include "platform/ui/window/zqp_field_editor.h"

#include <map>

namespace {
// Map nodes do not move, so a reference from of_window stays valid until forget_window erases that
// entry.
std::map<ZQP_Window *, ZQP_Field_Editor> &editors() {
  static auto *map = new std::map<ZQP_Window *, ZQP_Field_Editor>;
  return *map;
}
}  // namespace

ZQP_Field_Editor &ZQP_Field_Editor::of_window(ZQP_Window *window) { return editors()[window]; }

void ZQP_Field_Editor::forget_window(ZQP_Window *window) { editors().erase(window); }

bool ZQP_Field_Editor::begin_editing(ZQP_Field_Editor_Client *client, const std::string &text) {
  if (!client) return false;
  // The running edit keeps its typed text; the text passed in is ignored.
  if (client_ == client) return true;
  // The old client has already ended if the new one then refuses, which leaves no client.
  if (client_ && !end_editing(ZQP_MOVEMENT_OTHER)) return false;
  if (!client->field_should_begin_editing()) return false;
  client_ = client;
  text_ = text;
  client->field_did_begin_editing();
  return true;
}

void ZQP_Field_Editor::replace_text(const std::string &text) {
  if (!client_) return;
  text_ = text;
  client_->field_did_change(text_);
}

void ZQP_Field_Editor::type_text(const std::string &text) { replace_text(text_ + text); }

bool ZQP_Field_Editor::end_editing(uint32_t movement) {
  if (!client_) return true;
  if (!client_->field_should_end_editing(text_)) return false;
  ZQP_Field_Editor_Client *client = client_;
  // Cleared first, so client() is already null during the callback.
  client_ = nullptr;
  client->field_did_end_editing(text_, movement);
  return true;
}

void ZQP_Field_Editor::forget_client(ZQP_Field_Editor_Client *client) {
  if (client_ == client) client_ = nullptr;
}
