// The copy service: the system's one way to put data on a pasteboard and
// take it off again. Every kind of data exchanged has a short internal type
// name, interned in one type-name table (so a type is its name object or
// its index); the service writes immediately, lazily through a data
// provider asked only when a reader wants a type, or into an internal
// buffer where no pasteboard is wanted. The general and drag pasteboards
// each have one shared service. The contents file is the placeholder
// definition file that the desktop opens with the graphing application.
#pragma once

#include "foundation/core/zq_root.h"

#include <memory>

class KOF_Name_Table;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOF_Object_Array;
class ZQP_Pasteboard;
class KOT_Copy_Service;

// The internal types, in their table order: a type's index is its place.
enum KOT_Copy_Type : uint32_t {
  KOT_COPY_TYPE_COLOR,
  KOT_COPY_TYPE_FILE_CONTENTS,
  KOT_COPY_TYPE_FILE_NAMES,
  KOT_COPY_TYPE_FONT,
  KOT_COPY_TYPE_PDF,
  KOT_COPY_TYPE_POSTSCRIPT,
  KOT_COPY_TYPE_RULER,
  KOT_COPY_TYPE_TABULAR_TEXT,
  KOT_COPY_TYPE_TIFF,
  KOT_COPY_TYPE_JPEG,
  KOT_COPY_TYPE_PNG,
  KOT_COPY_TYPE_GIF,
  KOT_COPY_TYPE_RTF,
  KOT_COPY_TYPE_RTFD,
  KOT_COPY_TYPE_STRING,
  KOT_COPY_TYPE_URL,
  KOT_COPY_TYPE_DEFINITION,
  KOT_COPY_TYPE_COUNT,
};

// The result of the last read.
enum KOT_Copy_Read_Status : uint32_t {
  KOT_COPY_READ_DONE = 0,
  KOT_COPY_READ_NOTHING_WRITTEN = 1,
  KOT_COPY_READ_TYPE_NOT_SUPPORTED = 2,
  KOT_COPY_READ_NO_PASTEBOARD = 3,
  KOT_COPY_READ_EMPTY = 4,
};

// The pasteboard names, interned in this order.
enum KOT_Pasteboard_Name : uint32_t {
  KOT_PASTEBOARD_DRAG,
  KOT_PASTEBOARD_FIND,
  KOT_PASTEBOARD_FONT,
  KOT_PASTEBOARD_GENERAL,
  KOT_PASTEBOARD_RULER,
};

// The private definition type: both its internal name and its pasteboard type.
extern "C" const char KOT_definition_pasteboard_type[];

// What a data provider answers; both do nothing here.
class KOT_Copy_Service_Provider : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Copy_Service_Provider)

  // The pasteboard was taken over by another writer.
  virtual void KOT_copy_service_lost_ownership(KOT_Copy_Service *service);
  // Write the data of the type now, through the service's write operations.
  virtual void KOT_provide_data_of_type_for_copy_service(uint32_t type_index, KOT_Copy_Service *service);
};

// Answers a pasteboard item's request for a type by asking the service's
// data provider.
class KOT_Pasteboard_Item_Data_Provider : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Pasteboard_Item_Data_Provider)

  KOT_Copy_Service *copy_service = nullptr;  // not retained

  KOT_Copy_Service *get_KOT_copy_service() const { return copy_service; }
  void set_KOT_copy_service(KOT_Copy_Service *service) { copy_service = service; }
  void KOT_provide_data_for_pasteboard_type(const char *pasteboard_type);
};

class KOT_Copy_Service : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Copy_Service)

  uint32_t read_status = 0;
  uint8_t internal = 1;
  ZQ_Root *data_provider = nullptr;  // not retained
  ZQ_Root *document = nullptr;       // not retained
  uint32_t pasteboard_name_index = 0;
  KOF_Unsigned_Array *declared_types = nullptr;            // owned
  KOT_Pasteboard_Item_Data_Provider *item_data_provider = nullptr;  // owned
  ZQP_Pasteboard *pasteboard = nullptr;  // not owned; nil for the internal service
  KOF_String *string_buffer = nullptr;       // owned, made at first write
  KOF_String *definition_buffer = nullptr;   // owned, made at first write
  uint32_t read_count = 0;
  // What the pasteboard's owner callbacks reach the service through: the
  // service empties it when it goes, so that a pasteboard that outlives it
  // calls nothing.
  std::shared_ptr<KOT_Copy_Service *> pasteboard_owner;

  // The shared services; every call stores the current pasteboard.
  static KOT_Copy_Service *get_KOT_general_copy_service();
  static KOT_Copy_Service *get_KOT_drag_copy_service();

  // An internal service: no pasteboard, no buffers yet.
  KOT_Copy_Service *KOF_init() override;
  KOT_Copy_Service *KOT_init_with_pasteboard_name(ZQP_Pasteboard *board, KOF_Widestring *name);

  // Internal: the reads since the last write; else the pasteboard's count.
  int64_t get_KOT_change_count() const;
  // The same count as the editors record it beside a paste.
  uint32_t get_KOT_clipboard_change_count() const { return uint32_t(get_KOT_change_count()); }
  uint32_t get_KOT_read_status() const { return read_status; }
  void set_KOT_read_status(uint32_t status) { read_status = status; }
  ZQ_Root *get_KOT_data_provider() const { return data_provider; }
  ZQ_Root *get_KOTN_document() const { return document; }
  KOT_Pasteboard_Item_Data_Provider *get_KOT_item_data_provider() const { return item_data_provider; }
  ZQP_Pasteboard *get_KOT_pasteboard() const { return pasteboard; }
  void set_KOT_pasteboard(ZQP_Pasteboard *board) { pasteboard = board; }

  // The interned type names and their indices, in table order.
  static KOF_Widestring *KOT_type_name_at(uint32_t index);
  KOF_Widestring *get_KOT_color_type() const { return KOT_type_name_at(KOT_COPY_TYPE_COLOR); }
  KOF_Widestring *get_KOT_file_contents_type() const { return KOT_type_name_at(KOT_COPY_TYPE_FILE_CONTENTS); }
  KOF_Widestring *get_KOT_file_names_type() const { return KOT_type_name_at(KOT_COPY_TYPE_FILE_NAMES); }
  KOF_Widestring *get_KOT_font_type() const { return KOT_type_name_at(KOT_COPY_TYPE_FONT); }
  KOF_Widestring *get_KOT_pdf_type() const { return KOT_type_name_at(KOT_COPY_TYPE_PDF); }
  KOF_Widestring *get_KOT_postscript_type() const { return KOT_type_name_at(KOT_COPY_TYPE_POSTSCRIPT); }
  KOF_Widestring *get_KOT_ruler_type() const { return KOT_type_name_at(KOT_COPY_TYPE_RULER); }
  KOF_Widestring *get_KOT_tabular_text_type() const { return KOT_type_name_at(KOT_COPY_TYPE_TABULAR_TEXT); }
  KOF_Widestring *get_KOT_tiff_type() const { return KOT_type_name_at(KOT_COPY_TYPE_TIFF); }
  KOF_Widestring *get_KOT_jpeg_type() const { return KOT_type_name_at(KOT_COPY_TYPE_JPEG); }
  KOF_Widestring *get_KOT_png_type() const { return KOT_type_name_at(KOT_COPY_TYPE_PNG); }
  KOF_Widestring *get_KOT_gif_type() const { return KOT_type_name_at(KOT_COPY_TYPE_GIF); }
  KOF_Widestring *get_KOT_rtf_type() const { return KOT_type_name_at(KOT_COPY_TYPE_RTF); }
  KOF_Widestring *get_KOT_rtfd_type() const { return KOT_type_name_at(KOT_COPY_TYPE_RTFD); }
  KOF_Widestring *get_KOT_string_type() const { return KOT_type_name_at(KOT_COPY_TYPE_STRING); }
  KOF_Widestring *get_KOT_url_type() const { return KOT_type_name_at(KOT_COPY_TYPE_URL); }
  KOF_Widestring *get_KOT_definition_type() const { return KOT_type_name_at(KOT_COPY_TYPE_DEFINITION); }
  uint32_t get_KOT_color_type_index() const { return KOT_COPY_TYPE_COLOR; }
  uint32_t get_KOT_file_contents_type_index() const { return KOT_COPY_TYPE_FILE_CONTENTS; }
  uint32_t get_KOT_file_names_type_index() const { return KOT_COPY_TYPE_FILE_NAMES; }
  uint32_t get_KOT_font_type_index() const { return KOT_COPY_TYPE_FONT; }
  uint32_t get_KOT_pdf_type_index() const { return KOT_COPY_TYPE_PDF; }
  uint32_t get_KOT_postscript_type_index() const { return KOT_COPY_TYPE_POSTSCRIPT; }
  uint32_t get_KOT_ruler_type_index() const { return KOT_COPY_TYPE_RULER; }
  uint32_t get_KOT_tabular_text_type_index() const { return KOT_COPY_TYPE_TABULAR_TEXT; }
  uint32_t get_KOT_tiff_type_index() const { return KOT_COPY_TYPE_TIFF; }
  uint32_t get_KOT_jpeg_type_index() const { return KOT_COPY_TYPE_JPEG; }
  uint32_t get_KOT_png_type_index() const { return KOT_COPY_TYPE_PNG; }
  uint32_t get_KOT_gif_type_index() const { return KOT_COPY_TYPE_GIF; }
  uint32_t get_KOT_rtf_type_index() const { return KOT_COPY_TYPE_RTF; }
  uint32_t get_KOT_rtfd_type_index() const { return KOT_COPY_TYPE_RTFD; }
  uint32_t get_KOT_string_type_index() const { return KOT_COPY_TYPE_STRING; }
  uint32_t get_KOT_url_type_index() const { return KOT_COPY_TYPE_URL; }
  uint32_t get_KOT_definition_type_index() const { return KOT_COPY_TYPE_DEFINITION; }

  // Declaring and offering.
  void KOT_declare_only_type(KOF_Widestring *type);
  void KOT_declare_only_type_index(uint32_t index);
  void KOT_add_declared_type(KOF_Widestring *type);
  void KOT_add_declared_type_index(uint32_t index);
  // Stores provider and document; a pasteboard-backed service promises the
  // declared types with itself as owner, or clears the pasteboard for a
  // nil provider.
  void KOT_offer_types_with_provider_context(ZQ_Root *provider, ZQ_Root *context);
  void KOT_provide_all_declared_types();
  // Internal: nil; otherwise a new list of the declared types' pasteboard
  // types (wide strings), in order.
  KOF_Object_Array *KOI_representation_types_cover();
  uint8_t KOT_can_provide_type(KOF_Widestring *type);

  // Reading and writing.
  void KOT_read_data_of_type(KOF_String *target, KOF_Widestring *type);
  void KOT_read_widestring_of_type(KOF_Widestring *target, KOF_Widestring *type);
  void KOT_write_data_of_type(KOF_String *data, KOF_Widestring *type);
  void KOT_write_data_of_type_index(KOF_String *data, uint32_t index);
  void KOT_write_widestring_of_type(KOF_Widestring *text, KOF_Widestring *type);
  // The copy-service panel's names of the text read and write above.
  void KOT_copy_text_into_type(KOF_Widestring *target, KOF_Widestring *type) { KOT_read_widestring_of_type(target, type); }
  void KOT_put_text_type(KOF_Widestring *text, KOF_Widestring *type) { KOT_write_widestring_of_type(text, type); }
  void KOT_write_widestring_of_type_index(KOF_Widestring *text, uint32_t index);
  void KOT_clear_contents();
  void KOT_clear_contents_and_provider();
  // The drag source's name for the same at the end of a session.
  void KOT_clear_copy_contents() { KOT_clear_contents_and_provider(); }
  // A provider that goes away: the service stops asking it for promised
  // types (what was written stays). Nothing when another provider serves.
  void KOT_forget_provider(ZQ_Root *provider);

  // Pasteboard owner callbacks.
  void KOT_pasteboard_changed_owner();
  void KOT_pasteboard_provide_data_for_type(const char *pasteboard_type);

 protected:
  ~KOT_Copy_Service() override;

 private:
  KOF_String *buffer_for(uint32_t index, bool create, uint32_t capacity);
  bool internal_type(uint32_t index) const {
    return index == KOT_COPY_TYPE_STRING || index == KOT_COPY_TYPE_DEFINITION;
  }
  void provide(uint32_t index);
};

extern "C" {
// The index of a pasteboard type (unknown types are interned and get a
// stable new index); -1 for nil.
int32_t KOT_type_index_for_pasteboard_type(const char *pasteboard_type);
// The toolkit's code of a platform pasteboard type (the same index).
int32_t KOT_pasteboard_type_code(const char *pasteboard_type);
// The pasteboard type of an index; nil for interned unknown types.
const char *KOT_pasteboard_type_for_type_index(uint32_t index);
void KOT_copy_service_class_setup(int32_t mode);
}

// The placeholder definition file the graphing application is opened with,
// and the desktop workspace.
class KOT_Copy_Service_Contents_File : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Copy_Service_Contents_File)

  ZQ_Root *notification_observer = nullptr;  // owned

  static KOT_Copy_Service_Contents_File *get_KOT_shared_copy_contents_file();
  // The contents file's path, the same string every call: a file in the
  // user's private temporary folder, created empty at the first call.
  static KOF_String *KOT_copy_service_contents_path();

  // The desktop's notification observer, made at the first call: a
  // KOT_Notification_Observer over the process's default centre, which
  // carries the desktop's notifications here (nil while the observer class
  // is not loaded).
  ZQ_Root *KOT_notification_observer();
  // Does not make one.
  ZQ_Root *get_KOT_notification_observer() const { return notification_observer; }
  void set_KOT_notification_observer(ZQ_Root *observer);
  // Power-off is never announced here: nothing to observe or delay.
  void KOT_observe_power_off_with_selector(ZQ_Root *observer, ZQ_Selector selector);
  void KOT_observe_power_off_selector(ZQ_Root *observer, ZQ_Selector selector) {
    KOT_observe_power_off_with_selector(observer, selector);
  }
  int32_t KOT_extend_power_off_by(int32_t milliseconds);
  uint8_t KOT_open_file_with_default_application(KOF_String *path);
  uint8_t KOT_open_url(KOF_String *url);
  uint8_t KOT_reveal_in_file_viewer(KOF_String *path);
  // Shows the path in the desktop's file browser with its last element
  // selected; 0 when the browser could not be asked.
  uint8_t KOT_reveal_path(KOF_String *path);

 protected:
  ~KOT_Copy_Service_Contents_File() override;
};
