// The field editor: the one text editor a window lends to the text field
// being edited. It keeps the text typed so far and tells its client when
// editing begins, when the text changes and how editing ended (the text
// movement: Return, Tab, Backtab, or another movement such as a click
// elsewhere).
#pragma once

#include <cstdint>
#include <string>

class ZQP_Window;

enum ZQP_Text_Movement : uint32_t {
  ZQP_MOVEMENT_OTHER = 0,
  ZQP_MOVEMENT_RETURN = 0x10,
  ZQP_MOVEMENT_TAB = 0x11,
  ZQP_MOVEMENT_BACKTAB = 0x12,
  ZQP_MOVEMENT_CANCEL = 0x17,
};

// What the edited field answers. Text is UTF-8.
class ZQP_Field_Editor_Client {
 public:
  virtual bool field_should_begin_editing() { return true; }
  virtual void field_did_begin_editing() {}
  virtual void field_did_change(const std::string &text) { (void)text; }
  virtual bool field_should_end_editing(const std::string &text) { (void)text; return true; }
  virtual void field_did_end_editing(const std::string &text, uint32_t movement) { (void)text; (void)movement; }

 protected:
  ~ZQP_Field_Editor_Client() = default;
};

class ZQP_Field_Editor {
 public:
  // The field editor of a window (made on first use; nil window: a shared one).
  static ZQP_Field_Editor &of_window(ZQP_Window *window);
  static void forget_window(ZQP_Window *window);

  // Lends the editor to the client with the client's current text; false
  // when the client refuses or another editing cannot end.
  bool begin_editing(ZQP_Field_Editor_Client *client, const std::string &text);
  // Typing: the text is replaced or appended, and the client told.
  void replace_text(const std::string &text);
  void type_text(const std::string &text);
  // Ends editing with the movement; false (still editing) when the client
  // refuses to end.
  bool end_editing(uint32_t movement);
  ZQP_Field_Editor_Client *client() const { return client_; }
  const std::string &text() const { return text_; }
  // Drops the client without telling it (the client goes away).
  void forget_client(ZQP_Field_Editor_Client *client);

 private:
  ZQP_Field_Editor_Client *client_ = nullptr;
  std::string text_;
};
