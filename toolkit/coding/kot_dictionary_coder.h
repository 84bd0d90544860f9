// The dictionary coder: the keyed coder through which every archived object
// writes and reads itself. An archive is an ordered list of (key, value)
// pairs of byte strings; a value that is an object is a complete archive of
// its own, made by a nested coder one level deeper. The pairs leave the
// coder as text (the text dictionary format) or as a binary archive, chosen
// by the options record the coder is made with.
//
// Ownership in the object operations: an object handed to a decode passes
// its reference to the decode, and the object answered carries one
// reference for the caller (the same object, or a new one that replaced it).
//
// Files: this class's core: class-wide data, creation, options, class
// names, nested objects, root encoding and decoding, the text reader
// (kot_dictionary_coder.cpp); the key and value lists and the linked pairs
// of a read (kot_coder_pairs.cpp); the value forms and the typed puts and
// gets (kot_coder_values.cpp); the output a write lays its archive into
// (kot_coder_write_stream.cpp); the binary archive and binary value forms
// (kot_binary_archive.cpp); arrays, lists and collections
// (kot_archive_collections.cpp); files and links (kot_coder_files.cpp).
#pragma once

#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/coding/kot_coded_values.h"

class KOT_Notice_Record;

// The two debug switches, booleans of the standard user defaults read once
// at the class's first use, named as their keys: print the pairs of every
// archive read, and of every object encoded as text.
inline constexpr const char KOT_print_key_values[] = "KOT_print_key_values";
inline constexpr const char KOT_print_key_values_on_encoding[] = "KOT_print_key_values_on_encoding";

// Why an archive is being written.
enum KOT_Coding_Purpose : int32_t {
  KOT_CODING_PURPOSE_NONE = -1,
  KOT_CODING_PURPOSE_OBJECT_PATH = 1001,  // only the objects along a selected path
};

// The format of a coder's puts and of the archive it writes (the options'
// encoding_type), and how its gets read values (its reading kind). Any
// other encoding type makes puts report and write empty values.
enum KOT_Encoding_Type : uint32_t {
  KOT_ENCODING_TYPE_TEXT = 0,
  KOT_ENCODING_TYPE_BINARY = 1,
};

// What an archive may name (the options' security_type). Open: objects may
// give their own archive class names and decoding may make classes that
// are not on the decodable list; any other value refuses both, and the
// no-notice value also leaves the notice record out of root archives.
enum KOT_Security_Type : uint32_t {
  KOT_SECURITY_TYPE_OPEN = 0,
  KOT_SECURITY_TYPE_CLOSED = 1,
  KOT_SECURITY_TYPE_CLOSED_NO_NOTICE = 2,
};

class KOT_Dictionary_Coder;
class KOT_Coder_Link;
class KOF_File;
class KOF_Name_Table;

// The options of a coder; copied into it, and into every nested coder.
struct KOT_Encoding_Options_Record {
  // A KOT_Encoding_Type; any other value makes every put report and store
  // an empty value, and root encoding write nothing.
  uint32_t encoding_type;
  uint8_t does_compress_encoding;
  uint8_t does_expand_encoding;
  // Puts write values equal to their defaults too.
  uint8_t does_encode_any_value;
  uint8_t does_encode_class;
  uint8_t does_encode_expandings;
  uint8_t does_encode_new_links;
  uint8_t does_encode_key_index;
  uint8_t does_encode_file_resources;
  uint8_t does_encode_history;
  // Decoding makes the object of the archived class.
  uint8_t does_decode_class;
  uint8_t does_decode_delayed_expandings;
  uint8_t does_check_decoded_values;
  // Suppresses the coder's reports.
  uint8_t does_keep_silent;
  // A KOT_Security_Type.
  uint32_t security_type;
};

// What an archived class reads of its coder to decide how to write and
// read the files of a book (KOT_get_settings:): the level and four option
// flags taken from the coder's options.
struct KOT_Coder_Settings_Record {
  uint32_t level;
  // Overlays and pages go to files of their own (does_expand_encoding).
  uint8_t book_mode;
  // Linked objects are written into their files (does_encode_expandings).
  uint8_t write_linked_files;
  // Every link is made afresh (does_encode_new_links).
  uint8_t renew_links;
  // Linked objects are read from their files (does_decode_delayed_expandings).
  uint8_t follow_links;
};

// The deepest nesting a coder writes or reads: a nested object at this
// level is refused with a report (archives from outside cannot exhaust the
// stack, and an object that contains itself cannot recurse forever).
constexpr uint32_t KOT_MAXIMUM_NESTING_LEVEL = 512;

// Reserved keys that the coder writes and reads itself.
extern "C" {
KOF_String *KOT_archive_class_key();
KOF_String *KOT_archive_preferred_class_key();
KOF_String *KOT_archive_notice_key();
KOF_String *KOT_archive_contents_key();
KOF_String *KOT_archive_message_key();
KOF_String *KOT_archive_error_string_key();
KOF_String *KOT_array_note_key();
KOF_String *KOT_array_element_key();
KOF_String *KOT_array_new_elements_key();
// The object-array key table: array_note, array_element, array_new_elements.
KOF_String_List *KOT_object_array_key_table();
// Written after archive_contents in text archives: "l" (little-endian) or
// "b", then the binary contents in hexadecimal.
KOF_String *KOT_archive_contents_data_key();
// The index of the key in the coder's key list or 0xFFFFFFFF: the read
// cursor's key first (the cursor stays), else the first equal key (the
// cursor moves to it).
uint32_t KOT_coder_find_key(KOT_Dictionary_Coder *coder, KOF_String *key);
// The largest body a compressed archive may inflate to (default 1 GiB);
// a larger one is refused with a report.
void KOT_set_maximum_inflated_size(uint64_t bytes);
uint64_t KOT_get_maximum_inflated_size();
// The memory budget of one archive read, nested levels included (default
// 512 MiB): the bytes of the pairs held by the reading coder and the
// coders above it, plus a fixed overhead per pair. An archive that would
// pass it is refused with a report before anything is reserved.
void KOT_set_archive_memory_budget(uint64_t bytes);
uint64_t KOT_get_archive_memory_budget();
}

class KOT_Dictionary_Coder : public KOF_Keyed_Coder {
  ZQ_DECLARE_CLASS(KOT_Dictionary_Coder)

  // ---- Options (the fields of KOT_Encoding_Options_Record, in order) ----
  uint32_t encoding_type = KOT_ENCODING_TYPE_TEXT;
  uint8_t does_compress_encoding = 0;
  uint8_t does_expand_encoding = 0;
  uint8_t does_encode_any_value = 0;
  uint8_t does_encode_class = 0;
  uint8_t does_encode_expandings = 0;
  uint8_t does_encode_new_links = 0;
  uint8_t does_encode_key_index = 0;
  uint8_t does_encode_file_resources = 0;
  uint8_t does_encode_history = 0;
  uint8_t does_decode_class = 0;
  uint8_t does_decode_delayed_expandings = 0;
  uint8_t does_check_decoded_values = 0;
  uint8_t does_keep_silent = 0;
  uint32_t security_type = 0;

  // ---- State ----
  // The document being read or written (not retained).
  ZQ_Root *document = nullptr;
  // The object on whose behalf this coder decodes (not retained).
  ZQ_Root *owner = nullptr;
  // The context object, set by callers for the archived classes to read (not
  // retained): the attachment reference that decoded layers and parts take
  // their coordinate mapping, subcoordinates and edit references from.
  ZQ_Root *attachment_reference = nullptr;
  // Name table of the key-name managers for one nested operation (not
  // retained): any object; the managers take it when it is the kind of
  // table they use (a name table, or a string index for the variant).
  ZQ_Root *name_table = nullptr;
  // Why objects are being archived (a KOT_Coding_Purpose).
  int32_t coding_purpose = KOT_CODING_PURPOSE_NONE;
  // The type of the history entry being written or read (a graphic's undo
  // step); -1 outside an entry. Nested coders take it from their parent.
  int32_t history_type = -1;
  // Index of the key expected to be read next.
  uint32_t read_cursor = 0;
  // The archive written by the root encoders (owned, capacity 65,536; a
  // nested coder's grows on need).
  KOF_String *encoding = nullptr;
  // The key list and the value list (owned, capacity 1,024 each, 16 for a
  // nested coder; both grow): entry i of one belongs to entry i of the
  // other; same length always.
  KOF_String_List *keys = nullptr;
  KOF_String_List *values = nullptr;
  // Keys under which particular objects of arrays are written, and those
  // objects (owned unless shared through the sharing initialiser).
  KOF_String_List *object_names = nullptr;
  KOF_Object_Array *named_objects = nullptr;
  // The file object of the file and link operations.
  KOF_File *file = nullptr;
  // 2 current archives, 1 a backwards key archive, 3 as 2.
  uint32_t key_name_mode = 2;
  // How gets read values (a KOT_Encoding_Type).
  uint32_t reading_kind = KOT_ENCODING_TYPE_TEXT;
  uint8_t owns_named_object_lists = 1;
  // A text archive could not be parsed to its end.
  uint8_t parse_failed = 0;
  // A get met an unknown reading kind or an incomplete byte matrix.
  uint8_t decode_failed = 0;
  // The binary archive read was written in the other byte order.
  uint8_t byte_order_swapped = 0;
  // The archive read holds no pairs.
  uint8_t is_empty = 0;
  // Nesting depth: 0 for the root archive.
  uint32_t level = 0;
  // The coder of the objects one level deeper (owned; made on first need).
  KOT_Dictionary_Coder *nested_coder = nullptr;
  // The object of this level under coding purpose KOT_CODING_PURPOSE_OBJECT_PATH (not retained).
  ZQ_Root *selected_object = nullptr;
  // Written under archive_notice at the root (owned; made on first need).
  KOT_Notice_Record *notice_record = nullptr;

  // ---- Creation ----
  KOT_Dictionary_Coder *KOF_init() override;
  virtual KOT_Dictionary_Coder *KOT_init_with_level_document_owner_options(
      uint32_t level, ZQ_Root *document, ZQ_Root *owner, const KOT_Encoding_Options_Record &options);
  // The same, using the two given lists as object names and named objects
  // without owning them.
  virtual KOT_Dictionary_Coder *KOT_init_with_level_document_owner_object_names_named_objects_options(
      uint32_t level, ZQ_Root *document, ZQ_Root *owner, KOF_String_List *object_names,
      KOF_Object_Array *named_objects, const KOT_Encoding_Options_Record &options);
  // Class operation: a level-0 coder encodes the object; its archive is
  // copied into `string`.
  static void KOT_encode_root_object_into_string_document_options(
      ZQ_Root *object, KOF_String *string, ZQ_Root *document,
      const KOT_Encoding_Options_Record &options);

  // Class operation: a new level-0 coder of this class with the document,
  // no owner and the options encodes the object and writes it to the path.
  static uint8_t KOT_encode_root_object_to_file_document_options(ZQ_Root *object, KOF_String *path,
                                                                 ZQ_Root *document,
                                                                 const KOT_Encoding_Options_Record &options);

  // ---- Files and links (kot_coder_files.cpp) ----
  // A sibling coder (same class, level 0, this coder's document and named
  // objects, a copy of its options) encodes the object to the path / link;
  // this coder's own lists and buffer stay as they were. YES when the
  // archive was made and the whole file written.
  virtual uint8_t KOT_encode_object_to_path(ZQ_Root *object, KOF_String *path);
  virtual uint8_t KOT_encode_object_to_link(ZQ_Root *object, KOT_Coder_Link *link);
  // The same with the document folder switched to the page and overlay
  // while the link resolves, and switched back afterwards.
  virtual uint8_t KOT_encode_object_to_link_page_overlay(ZQ_Root *object, KOT_Coder_Link *link, uint32_t page,
                                                         uint32_t overlay);
  // Writes this coder's archive as the whole file.
  virtual uint8_t KOT_write_encoding_to_path(KOF_String *path);
  virtual uint8_t KOT_write_encoding_to_link(KOT_Coder_Link *link);
  // Decoding: the object handed in passes its reference to the decode; the
  // answer carries one reference for the caller (the object unchanged when
  // nothing could be read, with the error-decoding line on standard
  // output for paths and links).
  virtual ZQ_Root *KOT_decode_root_object_from_file(ZQ_Root *object, KOF_File *file);
  virtual ZQ_Root *KOT_decode_root_object_from_path(ZQ_Root *object, KOF_String *path);
  virtual ZQ_Root *KOT_decode_root_object_from_link(ZQ_Root *object, KOT_Coder_Link *link);
  virtual ZQ_Root *KOT_decode_root_object_from_link_page_overlay(ZQ_Root *object, KOT_Coder_Link *link,
                                                                 uint32_t page, uint32_t overlay);
  // The object as the root of a new coder of this class, written into the
  // link's file.
  virtual uint8_t KOT_encode_linked_root_link(ZQ_Root *object, KOT_Coder_Link *link);
  // The root object of the link's file; nil (the object handed in is
  // released) when the link names no file, and with the error-decoding line
  // when the file gives no bytes.
  virtual ZQ_Root *KOT_decode_object_from_link(ZQ_Root *object, KOT_Coder_Link *link);
  // The coder's level and its book settings.
  void KOT_get_settings(KOT_Coder_Settings_Record *settings) const;

  // ---- Root encoding and decoding ----
  // Text (type 0) or binary (type 1) archive of the object into `encoding`.
  virtual void KOT_encode_root_object(ZQ_Root *object);
  // KOT_read_archive: then KOT_decode_root_object_from_lists:.
  virtual ZQ_Root *KOT_decode_root_object_from_string(ZQ_Root *object, KOF_String *bytes);
  // As above, but an archive naming a class outside `cls` (or its
  // subclasses) makes nothing: it is refused with a report and `object` is
  // released, as when another class replaces it.
  virtual ZQ_Root *KOT_decode_root_object_of_class_from_string(ZQ_Root *object, ZQ_Class *cls, KOF_String *bytes);
  // Fills the lists from the bytes: binary reader when they begin with the
  // binary header text, text parser otherwise.
  virtual void KOT_read_archive(KOF_String *bytes);
  void KOT_load_coder_data(KOF_String *bytes) { KOT_read_archive(bytes); }
  virtual ZQ_Root *KOT_decode_root_object_from_lists(ZQ_Root *object);
  // The lists decoded into the existing object through its own decode
  // operation, whatever class the archive names; the object is answered
  // (unchanged by an empty coder). The caller's reference stays its own.
  ZQ_Root *KOT_decode_root_object_into(ZQ_Root *object);
  // Makes the lists just written readable by this coder.
  virtual void KOT_rewind_for_decoding();
  // Encodes the object as the root of this coder into the pairs (class
  // name, preferred class name, notice, the object's own puts); both
  // writers begin with it.
  void KOT_encode_root_pairs(ZQ_Root *object);
  // The class an archive just read names, or nil (with the reports).
  ZQ_Class *KOT_decoded_class();
  ZQ_Class *KOT_root_object_class() { return KOT_decoded_class(); }

  // ---- Text format ----
  virtual void KOT_write_text_archive(ZQ_Root *object);
  virtual void KOT_parse_text_archive(KOF_String *bytes);
  // Length of the key / value at a position of `text`, or -1.
  int64_t KOT_key_length_at(KOF_String *text, uint32_t position);
  int64_t KOT_value_length_at(KOF_String *text, uint32_t position);
  // The forms the system sends them in: a position in NUL-terminated text.
  int64_t sent_key_length_at(const char *position);
  int64_t sent_value_length_at(const char *position);
  // The syntax report of a text this coder reads (NUL-terminated from
  // `start`, the error at `at`), printed unless the coder keeps silent; the
  // parse is marked failed. The first `key_count` keys read are searched
  // for the archive's error string, which the report shows.
  void KOT_report_parse_error_length_at_start_key_count(const char *message, uint32_t length, const char *at,
                                                        const char *start, uint32_t key_count);

  // ---- Binary format (kot_binary_archive.cpp) ----
  virtual void KOT_write_binary_archive(ZQ_Root *object);
  // Lays the pairs already in the lists out as a binary archive in
  // `encoding` (compressed at level 0 when the options say so).
  void KOT_write_binary_pairs();
  // Fills the lists from a binary archive; a truncated or corrupt archive
  // is refused as a whole (empty lists, parse-failed flag, a report).
  virtual void KOT_read_binary_archive(KOF_String *bytes);
  // The binary form of one value record / its reading back.
  virtual void KOT_write_binary_value(uint32_t kind, const void *record, KOF_String *value);
  virtual bool KOT_read_binary_value(uint32_t kind, KOF_String *value, void *record);

  // ---- Value forms by encoding type and reading kind ----
  // Writes a value record in the coder's encoding type (reports an unknown one).
 protected:
  // Dispatch within the coder family only (not operations sent by name).
  virtual void KOT_write_value(uint32_t kind, const void *record, KOF_String *value,
                               ZQ_Selector selector);
  // Reads a value record by the reading kind; NO, with the report and the
  // decode-failed flag, for an unknown kind.
  virtual bool KOT_read_value(uint32_t kind, KOF_String *value, void *record, ZQ_Selector selector);
 public:
  // Whether string values are written / read in the text form (with the
  // escaped form for values holding the format's delimiters).
  virtual bool KOT_writes_text_values() const { return encoding_type == KOT_ENCODING_TYPE_TEXT; }
  virtual bool KOT_reads_text_values() const { return reading_kind == KOT_ENCODING_TYPE_TEXT; }

  // ---- Nested objects ----
  KOT_Dictionary_Coder *KOF_prepare_nested_coder_for(ZQ_Root *object) override;
  void KOF_encode_object_for_key(ZQ_Root *object, KOF_String *key) override;
  // The object handed in (nil for a new one) passes its reference to the
  // decode, which answers the reference to keep: the same object decoded,
  // another one in its place (the one handed in is then released), or nil
  // (likewise). A caller stores the answer and never releases what it
  // handed in.
  ZQ_Root *KOF_decode_object_for_key_status(ZQ_Root *object, KOF_String *key, uint32_t *status) override;
  // As KOF_decode_object:for_key:status:, but an object that is not of the
  // class `cls` (or a subclass) is released with a report and nil is
  // answered: archives from outside cannot hand a field an object of
  // another type.
  ZQ_Root *KOT_decode_object_of_class_for_key_status(ZQ_Root *object, ZQ_Class *cls,
                                                     KOF_String *key, uint32_t *status);
  void KOF_encode_class_for_key(ZQ_Class *cls, KOF_String *key) override;
  ZQ_Class *KOF_decode_class_for_key_status(ZQ_Class *default_class, KOF_String *key,
                                            uint32_t *status) override;
  // Marks this level and the nested levels with the objects of a path:
  // coding purpose KOT_CODING_PURPOSE_OBJECT_PATH and the element at the level where the path is
  // longer than the level, else -1 and nil.
  void KOT_select_object_path(KOF_Object_Array *path);

  // ---- Typed puts and gets ----
  void KOF_encode_int_for_key_default(int32_t value, KOF_String *key, int32_t default_value) override;
  int32_t KOF_decode_int_for_key_status(int32_t default_value, KOF_String *key, uint32_t *status) override;
  void KOF_encode_unsigned_for_key_default(uint32_t value, KOF_String *key, uint32_t default_value) override;
  uint32_t KOF_decode_unsigned_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status) override;
  void KOF_encode_unsigned_int_for_key_default(uint32_t value, KOF_String *key, uint32_t default_value) override;
  uint32_t KOF_decode_unsigned_int_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status) override;
  virtual void KOT_encode_unsigned_long_long_for_key_default(uint64_t value, KOF_String *key, uint64_t default_value);
  virtual uint64_t KOT_decode_unsigned_long_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status);
  uint64_t KOF_decode_unsigned_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status) override;
  virtual void KOT_encode_hex_unsigned_long_for_key(uint64_t value, KOF_String *key);
  virtual uint64_t KOF_decode_hex_unsigned_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status);
  // Document identifiers (of tables, graphics) are written in hexadecimal.
  void KOT_encode_identifier_for_key(uint64_t value, KOF_String *key) { KOT_encode_hex_unsigned_long_for_key(value, key); }
  uint64_t KOF_decode_identifier_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status) {
    return KOF_decode_hex_unsigned_long_for_key_status(default_value, key, status);
  }
  void KOF_encode_float_for_key_default(float value, KOF_String *key, float default_value) override;
  float KOF_decode_float_for_key_status(float default_value, KOF_String *key, uint32_t *status) override;
  void KOF_encode_double_for_key_default(double value, KOF_String *key, double default_value) override;
  double KOF_decode_double_for_key_status(double default_value, KOF_String *key, uint32_t *status) override;
  void KOF_encode_bool_for_key_default(uint8_t value, KOF_String *key, uint8_t default_value) override;
  uint8_t KOF_decode_bool_for_key_status(uint8_t default_value, KOF_String *key, uint32_t *status) override;

  // Unit pairs are unsigned pairs (dimension, unit).
  void KOF_encode_unit_for_key_default(KOF_Dimension_Unit value, KOF_String *key,
                                       KOF_Dimension_Unit default_value) override;
  KOF_Dimension_Unit KOF_decode_unit_for_key_status(KOF_Dimension_Unit default_value, KOF_String *key,
                                                    uint32_t *status) override;
  // The units-of-measure put and get under the names graphics archive
  // their units by (the same unit pairs).
  void KOT_encode_dimension_unit_for_key_default(KOF_Dimension_Unit value, KOF_String *key,
                                                 KOF_Dimension_Unit default_value) {
    KOF_encode_unit_for_key_default(value, key, default_value);
  }
  KOF_Dimension_Unit KOT_decode_dimension_unit_for_key_status(KOF_Dimension_Unit default_value, KOF_String *key,
                                                              uint32_t *status) {
    return KOF_decode_unit_for_key_status(default_value, key, status);
  }
  virtual void KOT_encode_unsigned_pair_for_key_default(KOT_Unsigned_Pair value, KOF_String *key, KOT_Unsigned_Pair default_value);
  virtual KOT_Unsigned_Pair KOT_decode_unsigned_pair_for_key_status(KOT_Unsigned_Pair default_value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_unsigned_long_pair_for_key_default(KOT_Unsigned_Long_Pair value, KOF_String *key, KOT_Unsigned_Long_Pair default_value);
  virtual KOT_Unsigned_Long_Pair KOT_decode_unsigned_long_pair_for_key_status(KOT_Unsigned_Long_Pair default_value, KOF_String *key, uint32_t *status);

  // Records filled in place: left as they were when the key is absent.
  virtual void KOT_encode_index_pair_for_key(const KOT_Index_Pair *value, KOF_String *key);
  virtual void KOT_decode_index_pair_for_key_status(KOT_Index_Pair *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_transform_for_key(const KOT_Transform *value, KOF_String *key);
  virtual void KOT_decode_transform_for_key_status(KOT_Transform *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_rect_for_key(const KOT_Rectangle *value, KOF_String *key);
  virtual void KOT_decode_rect_for_key_status(KOT_Rectangle *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_double_pair_for_key(const KOT_Point *value, KOF_String *key);
  virtual void KOT_decode_double_pair_for_key_status(KOT_Point *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_box_for_key(const KOT_Rectangle *value, KOF_String *key);
  virtual void KOT_decode_box_for_key_status(KOT_Rectangle *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_point_for_key(const KOT_Point *value, KOF_String *key);
  virtual void KOT_decode_point_for_key_status(KOT_Point *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_float_box_for_key(const KOT_Float_Box *value, KOF_String *key);
  virtual void KOT_decode_float_box_for_key_status(KOT_Float_Box *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_float_point_for_key(const KOT_Float_Point *value, KOF_String *key);
  virtual void KOT_decode_float_point_for_key_status(KOT_Float_Point *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_transform_3d_for_key(const KOT_Transform_3D *value, KOF_String *key);
  virtual void KOT_decode_transform_3d_for_key_status(KOT_Transform_3D *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_box_3d_for_key(const KOT_Box_3D *value, KOF_String *key);
  virtual void KOT_decode_box_3d_for_key_status(KOT_Box_3D *value, KOF_String *key, uint32_t *status);
  // The 3-D box again under the perspective graphs' names: always written,
  // decoded in place (unchanged when the key is absent).
  void KOT_encode_box3d_for_key(const KOT_Box_3D *value, KOF_String *key) { KOT_encode_box_3d_for_key(value, key); }
  void KOT_decode_box3d_for_key_status(KOT_Box_3D *value, KOF_String *key, uint32_t *status) {
    KOT_decode_box_3d_for_key_status(value, key, status);
  }
  virtual void KOT_encode_point_3d_for_key(const KOT_Point_3D *value, KOF_String *key);
  virtual void KOT_decode_point_3d_for_key_status(KOT_Point_3D *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_angles_3d_for_key(const KOT_Angles_3D *value, KOF_String *key);
  virtual void KOT_decode_angles_3d_for_key_status(KOT_Angles_3D *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_float_box_3d_for_key(const KOT_Float_Box_3D *value, KOF_String *key);
  virtual void KOT_decode_float_box_3d_for_key_status(KOT_Float_Box_3D *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_float_point_3d_for_key(const KOT_Float_Point_3D *value, KOF_String *key);
  virtual void KOT_decode_float_point_3d_for_key_status(KOT_Float_Point_3D *value, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_byte_quad_for_key(const KOT_Byte_Quad *value, KOF_String *key);
  virtual void KOT_decode_byte_quad_for_key_status(KOT_Byte_Quad *value, KOF_String *key, uint32_t *status);
  // Read back: fields first set to type 0, components 0, index 0xFFFFFFFF.
  virtual void KOT_encode_component_record_for_key(const KOT_Component_Record *value, KOF_String *key);
  virtual void KOT_decode_component_record_for_key_status(KOT_Component_Record *value, KOF_String *key, uint32_t *status);
  // Colours are archived as component records (five floats) and, in older
  // archives, as packed byte quads (red, green, blue, alpha).
  void KOT_encode_color_record_for_key(const KOT_Component_Record *value, KOF_String *key) {
    KOT_encode_component_record_for_key(value, key);
  }
  void KOT_decode_color_record_for_key_status(KOT_Component_Record *value, KOF_String *key, uint32_t *status) {
    KOT_decode_component_record_for_key_status(value, key, status);
  }
  void KOT_decode_packed_color_for_key_status(KOT_Byte_Quad *value, KOF_String *key, uint32_t *status) {
    KOT_decode_byte_quad_for_key_status(value, key, status);
  }

  void KOF_encode_string_for_key(KOF_String *text, KOF_String *key) override;
  // Into `text` (a new string when nil); `text` itself when the key is absent.
  KOF_String *KOF_decode_string_for_key_status(KOF_String *text, KOF_String *key, uint32_t *status) override;
  void KOF_encode_c_string_for_key(KOF_C_String text, KOF_String *key) override;
  // Every double quote preceded by a backslash (text archives).
  virtual void KOT_encode_escaped_string_for_key(KOF_String *text, KOF_String *key);
  virtual KOF_String *KOT_decode_escaped_string_for_key_status(KOF_String *text, KOF_String *key, uint32_t *status);
  virtual void KOT_encode_bytes_for_key(KOF_Bytes *bytes, KOF_String *key);
  virtual KOF_Bytes *KOT_decode_bytes_for_key_status(KOF_Bytes *bytes, KOF_String *key, uint32_t *status);
  void KOF_encode_selector_for_key(ZQ_Selector selector, KOF_String *key) override;
  ZQ_Selector KOF_decode_selector_for_key_status(ZQ_Selector default_selector, KOF_String *key, uint32_t *status) override;
  // rows * columns bytes, row after row.
  virtual void KOT_encode_byte_matrix_rows_columns_for_key(KOF_String *matrix, uint32_t rows, uint32_t columns, KOF_String *key);
  virtual KOF_String *KOT_decode_byte_matrix_rows_columns_for_key_status(KOF_String *matrix, uint32_t rows, uint32_t columns, KOF_String *key, uint32_t *status);

  // ---- Arrays, lists and collections (kot_archive_collections.cpp) ----
  // Elements under array_element (or their names), nil elements kept in place.
  void KOF_encode_object_array(KOF_Object_Array *array) override;
  // A string, wide-string or byte-array list, element by element.
  void KOF_encode_list_elements(KOF_Collection *list);
  void KOF_encode_object_list(KOF_Collection *list) override { KOF_encode_list_elements(list); }
  // Fills the array from the array_element pairs; the array ends with as
  // many elements as were read.
  void KOF_decode_object_array_elements(KOF_Object_Array *array);
  void KOF_decode_object_array_into(KOF_Object_Array *array) override {
    KOF_decode_object_array_elements(array);
  }
  // The same for lists: elements that do not decode (or are not of the
  // list's element class) are skipped.
  void KOF_decode_list_elements(KOF_Collection *list);
  void KOF_decode_object_list_into(KOF_Collection *list) override { KOF_decode_list_elements(list); }
  // archive_contents: the binary contents, or the text contents followed
  // by archive_contents_data (the exact contents, so text archives restore
  // collections too).
  void KOF_encode_collection(KOF_Collection *collection) override;
  KOF_Collection *KOF_decode_collection_status(KOF_Collection *collection, uint32_t *status) override;

  // ---- Keys and values ----
  uint32_t get_KOT_key_count() const;
  KOF_String *KOT_key_at(uint32_t index) const;
  KOF_String *KOT_value_at(uint32_t index) const;
  // Appends a copy of the key and a new empty value, which is answered.
  KOF_String *KOT_append_key(KOF_String *key);
  KOF_String *KOT_append_key_characters(const char *characters, uint32_t length);
  void KOT_remove_all_pairs();
  // The key's index or 0xFFFFFFFF: the read cursor's key first (the cursor
  // stays on a hit), else the first equal key (the cursor moves to it).
  uint32_t KOT_index_of_key(KOF_String *key);
  // The stored value itself (not a copy) or nil; the cursor moves past it.
  KOF_String *KOT_value_for_key_status(KOF_String *key, uint32_t *status);
  void KOT_append_key_separator(KOF_String *string);
  void KOT_append_key_index_to_index(KOF_String *string, uint32_t index);
  void KOT_append_underscored_index_to_index(KOF_String *string, uint32_t index);
  // Appends "_" and the index in decimal to an indexed key.
  void KOT_append_index_to_key_index(KOF_String *key, uint32_t index) { KOT_append_underscored_index_to_index(key, index); }
  void KOT_warn_backwards_key_archive(KOF_String *string);
  // Hooks applied to class names written from classes / resolved outside
  // the decodable list.
  virtual void KOT_map_encoded_class_name(KOF_String *name);
  virtual void KOT_map_decoded_class_name(KOF_String *name);
  // Appends archive_message with the generic-encoding warning.
  void KOT_note_generic_encoding();
  void KOT_get_options(KOT_Encoding_Options_Record *options) const;
  void KOT_set_options(const KOT_Encoding_Options_Record &options);
  // The name written for an object's / a class's class (a new string the
  // caller releases).
  KOF_String *KOT_new_archive_name_for_object(ZQ_Root *object);
  KOF_String *KOT_new_archive_name_for_class(ZQ_Class *cls);

  // ---- Accessors ----
  uint32_t get_KOT_encoding_type() const { return encoding_type; }
  void set_KOT_encoding_type(uint32_t value) { encoding_type = value; }
  uint8_t get_KOT_does_compress_encoding() const { return does_compress_encoding; }
  void set_KOT_does_compress_encoding(uint8_t value) { does_compress_encoding = value; }
  uint8_t get_KOT_does_expand_encoding() const { return does_expand_encoding; }
  void set_KOT_does_expand_encoding(uint8_t value) { does_expand_encoding = value; }
  uint8_t get_KOT_does_encode_any_value() const { return does_encode_any_value; }
  void set_KOT_does_encode_any_value(uint8_t value) { does_encode_any_value = value; }
  uint8_t get_KOT_does_encode_class() const { return does_encode_class; }
  void set_KOT_does_encode_class(uint8_t value) { does_encode_class = value; }
  uint8_t get_KOT_does_encode_expandings() const { return does_encode_expandings; }
  void set_KOT_does_encode_expandings(uint8_t value) { does_encode_expandings = value; }
  uint8_t get_KOT_does_encode_new_links() const { return does_encode_new_links; }
  void set_KOT_does_encode_new_links(uint8_t value) { does_encode_new_links = value; }
  uint8_t get_KOT_does_encode_key_index() const { return does_encode_key_index; }
  void set_KOT_does_encode_key_index(uint8_t value) { does_encode_key_index = value; }
  uint8_t get_KOT_does_encode_file_resources() const { return does_encode_file_resources; }
  void set_KOT_does_encode_file_resources(uint8_t value) { does_encode_file_resources = value; }
  uint8_t get_KOT_does_encode_history() const { return does_encode_history; }
  void set_KOT_does_encode_history(uint8_t value) { does_encode_history = value; }
  uint8_t get_KOT_does_decode_class() const { return does_decode_class; }
  void set_KOT_does_decode_class(uint8_t value) { does_decode_class = value; }
  uint8_t get_KOT_does_decode_delayed_expandings() const { return does_decode_delayed_expandings; }
  void set_KOT_does_decode_delayed_expandings(uint8_t value) { does_decode_delayed_expandings = value; }
  uint8_t get_KOT_does_check_decoded_values() const { return does_check_decoded_values; }
  void set_KOT_does_check_decoded_values(uint8_t value) { does_check_decoded_values = value; }
  uint8_t get_KOT_does_keep_silent() const { return does_keep_silent; }
  void set_KOT_does_keep_silent(uint8_t value) { does_keep_silent = value; }
  uint32_t get_KOT_security_type() const { return security_type; }
  void set_KOT_security_type(uint32_t value) { security_type = value; }
  ZQ_Root *get_KOT_document() const { return document; }
  void set_KOT_document(ZQ_Root *value) { document = value; }
  ZQ_Root *get_KOT_owner() const { return owner; }
  void set_KOT_owner(ZQ_Root *value) { owner = value; }
  // The decoders' name of the owner a decoded object takes.
  ZQ_Root *get_KOT_coder_owner() const { return get_KOT_owner(); }
  ZQ_Root *get_KOT_context() const { return attachment_reference; }
  void set_KOT_context(ZQ_Root *value) { attachment_reference = value; }
  ZQ_Root *get_KOT_coder_name_table() const { return name_table; }
  void set_KOT_coder_name_table(ZQ_Root *value) { name_table = value; }
  int32_t get_KOT_coding_purpose() const { return coding_purpose; }
  void set_KOT_coding_purpose(int32_t value) { coding_purpose = value; }
  int32_t get_KOT_coder_history_type() const { return history_type; }
  void set_KOT_coder_history_type(int32_t value) { history_type = value; }
  uint32_t get_KOT_read_cursor() const { return read_cursor; }
  void set_KOT_read_cursor(uint32_t value) { read_cursor = value; }
  KOF_String *get_KOT_encoding() const { return encoding; }
  // The byte string the last root encoding wrote.
  KOF_String *get_KOT_encoded_string() const { return encoding; }
  KOF_String_List *get_KOT_keys() const {
    list_pending_pairs();
    return keys;
  }
  KOF_String_List *get_KOT_values() const {
    list_pending_pairs();
    return values;
  }
  KOF_String_List *get_KOT_object_names() const { return object_names; }
  KOF_Object_Array *get_KOT_named_objects() const { return named_objects; }
  KOF_File *get_KOT_file() const { return file; }
  uint32_t get_KOT_key_name_mode() const { return key_name_mode; }
  // A root object read without an object handed in is made of this class
  // when the archive names one of its superclasses (the engine's document
  // in place of the toolkit's); nil: the archive's class.
  ZQ_Class *get_KOT_root_subclass() const { return root_subclass_; }
  void set_KOT_root_subclass(ZQ_Class *cls) { root_subclass_ = cls; }

 protected:
  // Takes a value that the lists could not take (owned).
  KOF_String *discarded_value = nullptr;

  ~KOT_Dictionary_Coder() override;
  // Appends the key and the value of a put in the coder's encoding type.
  void put_value(uint32_t kind, const void *record, KOF_String *key, ZQ_Selector selector);
  // Finds the key and reads the value into the record; NO when absent or
  // unreadable (the record then keeps what it held).
  bool get_value(uint32_t kind, void *record, KOF_String *key, uint32_t *status, ZQ_Selector selector);
  // The typed entry points' shared bodies: a value with a default (put only
  // when it differs or every value is written; get answers the default when
  // absent) and a record read and written in place.
  template <class T>
  void put_unless_default(uint32_t kind, T value, T default_value, KOF_String *key,
                          ZQ_Selector selector);
  template <class T>
  T get_or_default(uint32_t kind, T default_value, KOF_String *key, uint32_t *status,
                   ZQ_Selector selector);
  void put_record(uint32_t kind, const void *value, KOF_String *key, ZQ_Selector selector);
  void get_record(uint32_t kind, void *value, KOF_String *key, uint32_t *status,
                  ZQ_Selector selector);
  // Appends a string-like value: escaped when text values need it.
  void put_text(const char *characters, uint32_t length, KOF_String *key);
  // The plain text of a stored string-like value into `target`.
  void copy_stored_text(KOF_String *value, KOF_String *target);
  // Prints on standard output (the shared stream).
  void print_out(const char *characters, size_t length);
  void report_fix(ZQ_Selector selector, const char *note);
  // The debug print of the pairs just read (when the debug switch is on).
  void print_read_pairs();
  // A new coder of this coder's class for a nested level or a sibling.
  virtual KOT_Dictionary_Coder *KOT_new_coder_like_this();
  // Reads values by `kind` from now on, with the read flags cleared.
  void reset_read_state(uint32_t kind);
  // Fixes the coder to one format (0 text, 1 binary) for writing and reading.
  void fix_format(uint32_t type) {
    encoding_type = type;
    reading_kind = type;
  }
  // The class operations' body: the given new coder, made a level-0 coder,
  // encodes the object; its archive is copied into `string` and the coder
  // released.
  static void encode_root_with_new_coder(KOT_Dictionary_Coder *coder, ZQ_Root *object,
                                         KOF_String *string, ZQ_Root *document,
                                         const KOT_Encoding_Options_Record &options);
  // The text form of a value record into `value` / read back from it.
  static void write_text_value(uint32_t kind, const void *record, KOF_String *value);
  static bool read_text_value(uint32_t kind, KOF_String *value, void *record);
  // Charges a read of `pairs` pairs holding `bytes` bytes of its own to
  // the archive memory budget shared with the coders above (pairs link
  // into the bytes read, so a nested read holds no bytes of its own); NO
  // (reported, the read failed) when it would pass the budget.
  bool charge_archive_budget(uint64_t bytes, uint64_t pairs, ZQ_Selector selector);
  // Ends a read whose allocation failed: no pairs, parse_failed, a report.
  void refuse_for_memory();

 private:
  // The coder one level up (not retained: it owns this one) and the
  // budget charged by this coder's current read.
  KOT_Dictionary_Coder *budget_parent_ = nullptr;
  uint64_t budget_held_ = 0;
  // What the coders above held when this coder's current read was charged.
  uint64_t budget_above_ = 0;
  // What a text read keeps for the nested reads below it: the brackets of
  // the root text, paired in one pass, and where the text read lies in it
  // (owned; made on the first text read).
  struct Text_Read_State;
  Text_Read_State *text_state_ = nullptr;
  // The class of a name off the decodable list, and the string the name is
  // handed to the decoded-name hook in (owned; made on first need, kept for
  // the next object read).
  ZQ_Class *promiscuous_class(KOF_String *stored);
  KOF_String *class_name_scratch_ = nullptr;
  // The class of a name on the decodable list, or nil.
  ZQ_Class *listed_class(KOF_String *name);
  // The last answers of both class look-ups (owned; made on first need).
  struct Class_Cache;
  Class_Cache *class_cache_ = nullptr;
  Class_Cache &class_cache();
  Text_Read_State &text_state();
  // A read's pairs are links into the bytes read, not copies: the bytes a
  // root read holds (retained, or copied when they are this coder's own or
  // an inflated body), the lists of linked pairs and the lists puts write
  // into (kept apart, so their storage stays for the next write) (owned;
  // made on the first read).
  struct Read_Source;
  Read_Source *read_source_ = nullptr;
  Read_Source &read_source();
  // Makes the linked lists the current ones, empty; NO when they could not
  // be made.
  bool begin_linked_read();
  // Makes the lists puts write into the current ones.
  void use_written_lists();
  // Appends a pair linking into bytes held for the read; NO when the lists
  // could not grow or the read passes its budget of pairs.
  bool append_linked_pair(const char *key, uint32_t key_length, const char *value,
                          uint32_t value_length);
  // Settles where the bytes of a read lie for as long as its pairs stand;
  // answers that place (empty for no bytes).
  struct Source_View {
    const char *characters;
    size_t length;
  };
  Source_View hold_read_source(KOF_String *bytes);
  // A value of the coder above handed to this coder's next read: it is
  // none of this coder's own strings, so the read holds it without
  // looking through its lists (set just before that read, cleared by it).
  KOF_String *foreign_source_ = nullptr;
  // While set, the root object this coder reads must be of this class (or
  // a subclass): an archive naming any other class makes nothing (set by
  // the coder above for one typed read).
  ZQ_Class *required_class_ = nullptr;
  ZQ_Class *root_subclass_ = nullptr;
  // The coder's class within its family: the family's base, binary or text
  // coder (whose value forms and class-name hooks are the family's own, laid
  // out and read without the virtual calls), or another subclass. Settled
  // on first need.
  enum Coder_Family : uint8_t { k_family_unknown, k_family_base, k_family_binary, k_family_text, k_family_other };
  Coder_Family family_ = k_family_unknown;
  Coder_Family family() { return family_ != k_family_unknown ? family_ : settle_family(); }
  Coder_Family settle_family();
  // Decodes `value`, one of this coder's values, into `object` through the
  // coder below, marked as a value of this coder for that read.
  ZQ_Root *decode_value_below(KOT_Dictionary_Coder *nested, ZQ_Root *object, KOF_String *value);
  // Adds the pairs a read linked to what it holds of the budget.
  void note_linked_pairs();
  // The bytes the last read holds itself (retained or copied).
  uint64_t held_read_bytes() const;
  // The archive writers' output (owned; made on the first write).
  struct Write_Stream;
  Write_Stream *write_stream_ = nullptr;
  Write_Stream &write_stream();
  // Starts / ends laying out this coder's archive into `out` (the pairs
  // are put in between); the end links the values of nested objects to
  // where they lie.
  void begin_stream(KOF_String *out, bool binary);
  // Empties the links the levels below hold into this coder's output from
  // its last write, before that output is rewritten.
  void drop_links_below();
  void end_stream();
  // Lays out the pairs not laid out yet.
  void flush_pairs();
  // Writes a nested object's archive straight into the output as the
  // value of `key`; NO when this coder is not writing a stream.
  bool stream_nested_object(ZQ_Root *object, KOF_String *key);
  // A pair laid straight into the output by this coder's own puts while it
  // streams: the key is laid out with room for at most `most` bytes of
  // value, whose place is answered (nil, and nothing laid out, when the
  // pair must go through the lists: no stream, a failed one, or bytes
  // that lie in the output itself: the key, or the `source` bytes the
  // caller copies into the value); the close settles the value's length
  // and notes the pair.
  char *open_direct_pair(const char *key, uint32_t key_length, size_t most,
                         const char *source = nullptr, size_t source_length = 0);
  void close_direct_pair(size_t length);
  // A pair whose value is the given bytes: laid straight into the output
  // when streaming, else through the lists.
  void put_plain(const char *characters, uint32_t length, KOF_String *key);
  // The key and an empty value appended to the lists (see KOT_append_key).
  KOF_String *list_pair(const char *characters, uint32_t length);
  // The lists take the pairs laid straight into the output: copies (the
  // output may still grow), or links into `out` once the write is done.
  void list_pending_pairs() const;
  void list_written_pairs(KOF_String *out, bool link);
  // The binary form of a value record into `out` (at most 96 bytes);
  // answers its length (0 for an unknown kind).
  static size_t lay_binary_value(uint32_t kind, const void *record, char *out);
  // The name written for an object's class when the object names none:
  // the decodable list's name or the class's own, kept per class (the
  // list is fixed once built).
  struct Written_Class {
    const ZQ_Class *cls = nullptr;
    const char *name = nullptr;
    uint32_t length = 0;
    bool listed = false;
  };
  Written_Class written_classes_[4];
  const Written_Class &written_class(ZQ_Class *cls);
  // Bytes into the output (failures flagged on the root's stream).
  void emit(const char *characters, size_t length);
  // Room for `length` more bytes at the end of the output, counted in its
  // length (nil, with the failure flag, when it cannot grow).
  char *emit_space(size_t length);
  friend class KOT_Coder_Text_Sink;
};

// Class set-up: with 1 builds the class-wide data once (reading the debug
// switches KOT_print_key_values and KOT_print_key_values_on_encoding from
// the standard user defaults); other values do nothing.
extern "C" void KOT_init_dictionary_coding(int32_t mode);
// Sets the two debug switches for the rest of the process: print the pairs
// of every archive read / of every text archive written.
extern "C" void KOT_set_dictionary_debug_prints(uint8_t on_reading, uint8_t on_encoding);
