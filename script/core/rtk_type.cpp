/*
 * Builds the language's system types from a table and implements the plain base type that the
 * other types extend. Creating a type starts in KOF_init, which first asks for the prebuilding;
 * that goes through RTK_type_class_setup and its once flag to prebuild, which fills the global
 * type pointers and the table of common types. The prebuilt types are created through the same
 * KOF_init, so a thread-local flag stops the request from re-entering itself. Until this has run
 * the globals are null, and code that reads them must come after it.
 */
#include "script/core/rtk_type.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/rtk_conversions.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type_database.h"

#include <cstring>

RTK_Type *RTK_type_none = nullptr;
RTK_Type *RTK_type_keyword = nullptr;
RTK_Type *RTK_type_deferred = nullptr;
RTK_Type *RTK_type_not_resolvable = nullptr;
RTK_Type *RTK_type_defines_a_type = nullptr;
RTK_Type *RTK_type_deferred_defines_a_type = nullptr;
RTK_Type *RTK_type_void = nullptr;
RTK_Type *RTK_type_char = nullptr;
RTK_Type *RTK_type_uchar = nullptr;
RTK_Type *RTK_type_short = nullptr;
RTK_Type *RTK_type_ushort = nullptr;
RTK_Type *RTK_type_int = nullptr;
RTK_Type *RTK_type_unsigned = nullptr;
RTK_Type *RTK_type_long = nullptr;
RTK_Type *RTK_type_ulong = nullptr;
RTK_Type *RTK_type_longlong = nullptr;
RTK_Type *RTK_type_ulonglong = nullptr;
RTK_Type *RTK_type_float = nullptr;
RTK_Type *RTK_type_double = nullptr;
RTK_Type *RTK_type_longdouble = nullptr;
RTK_Type *RTK_type_pointer = nullptr;
RTK_Type *RTK_type_function = nullptr;
RTK_Type *RTK_type_id = nullptr;
RTK_Type *RTK_type_complex = nullptr;
RTK_Type *RTK_type_other = nullptr;
RTK_Type *RTK_type_unknown = nullptr;
RTK_Type *RTK_type_error = nullptr;

namespace {

// Shared by the calls of RTK_type_class_setup, so that prebuild runs once for the process.
std::once_flag g_setup_flag;
// Set while the prebuilt types are being made on this thread, so that
// their own creation does not ask for the prebuilding again.
thread_local bool t_prebuilding = false;

// One row of the table: the global pointer to fill and the values its type receives. The "int"
// row, for example, gives RTK_type_int 4 bytes, arithmetic class 2 and code 5.
struct Prebuilt {
  // The address of the global rather than its value, which is still null when the table is set up.
  RTK_Type **global;
  const char *name;
  uint32_t byte_size;
  uint32_t arithmetic_type;
  int32_t r_type;
};

// In order of creation.
const Prebuilt k_prebuilt[] = {
    {&RTK_type_none, "NOT_APPLICABLE", 0, 0, RTK_R_UNKNOWN},
    {&RTK_type_keyword, "KEYWORD_TYPE", 0, 0, RTK_R_UNKNOWN},
    {&RTK_type_deferred, "NEEDS_RESOLVED", 0, 0, RTK_R_UNKNOWN},
    {&RTK_type_not_resolvable, "NOT_RESOLVABLE", 0, 0, RTK_R_UNKNOWN},
    {&RTK_type_defines_a_type, "DEFINES_A_TYPE", 0, 0, RTK_R_UNKNOWN},
    {&RTK_type_deferred_defines_a_type, "TYPE_NEEDS_RESOLVED", 0, 0, RTK_R_UNKNOWN},
    {&RTK_type_void, "void", 1, 0, RTK_R_VOID},
    {&RTK_type_char, "char", 1, 2, RTK_R_CHAR},
    {&RTK_type_uchar, "unsigned char", 1, 2, RTK_R_UCHAR},
    {&RTK_type_short, "short", 2, 2, RTK_R_SHORT},
    {&RTK_type_ushort, "unsigned short", 2, 2, RTK_R_USHORT},
    {&RTK_type_int, "int", 4, 2, RTK_R_INT},
    {&RTK_type_unsigned, "unsigned", 4, 2, RTK_R_UNSIGNED},
    {&RTK_type_long, "long", 8, 2, RTK_R_LONG},
    {&RTK_type_ulong, "unsigned long", 8, 2, RTK_R_ULONG},
    {&RTK_type_longlong, "long long", 8, 2, RTK_R_LONGLONG},
    {&RTK_type_ulonglong, "unsigned long long", 8, 2, RTK_R_ULONGLONG},
    {&RTK_type_float, "float", 4, 1, RTK_R_FLOAT},
    {&RTK_type_double, "double", 8, 1, RTK_R_DOUBLE},
    {&RTK_type_longdouble, "long double", 16, 1, RTK_R_LONGDOUBLE},
    {&RTK_type_pointer, "pointer", 8, 1, RTK_R_POINTER},
    {&RTK_type_function, "function", 8, 1, RTK_R_FUNCTION},
    {&RTK_type_id, "id", 8, 1, RTK_R_ID},
    {&RTK_type_complex, "complex", 16, 1, RTK_R_COMPLEX},
    {&RTK_type_other, "other", 0, 0, RTK_R_OTHER},
    {&RTK_type_unknown, "unknown", 0, 0, RTK_R_UNKNOWN},
    {&RTK_type_error, "error", 0, 0, RTK_R_ERROR},
};

// The flag has to be set before the first type is created, because KOF_init would otherwise ask
// for the setup that is still running.
void prebuild() {
  t_prebuilding = true;
  for (const Prebuilt &p : k_prebuilt) {
    RTK_Type *type = (new RTK_Type)->RTK_init_with_elements_of_char_c_array_length(
        p.name, uint32_t(std::strlen(p.name)));
    // These values must follow the initialiser, since KOF_init resets the sizes to 0 and the code
    // to unknown.
    type->RTK_byte_size = p.byte_size;
    type->RTK_arithmetic_type = p.arithmetic_type;
    type->RTK_r_type = p.r_type;
    *p.global = type;
  }
  // The order fixes the u-type numbers: entry 0 is u-type 1 (int) and entry 8 is u-type 9
  // (complex). The array copies the globals, so it has to come after the loop that fills them.
  RTK_Type *const common[9] = {RTK_type_int,   RTK_type_unsigned, RTK_type_long,
                               RTK_type_ulong, RTK_type_float,    RTK_type_double,
                               RTK_type_longdouble, RTK_type_id,  RTK_type_complex};
  for (int i = 0; i < 9; ++i) ZQEX_rUTypeToRTK_Type[i] = common[i];
  t_prebuilding = false;
}

}  // namespace

extern "C" void RTK_type_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_setup_flag, &prebuild);
}

void RTK_Type::RTK_prebuild_system_types() {
  // True just for the thread that is inside prebuild; a different thread does not see the flag and
  // goes on to the once flag.
  if (t_prebuilding) return;
  RTK_type_class_setup(1);
}

// The six marker types and other, unknown and error are left out, so the database does not receive
// their names as value types from here.
void RTK_Type::RTK_preload_types_into(RTK_Type_Database *database) {
  // Must precede the array below, which copies the current values of the globals and would
  // otherwise hold nulls.
  RTK_prebuild_system_types();
  RTK_Type *const system[] = {RTK_type_void,     RTK_type_char,      RTK_type_uchar,
                              RTK_type_short,    RTK_type_ushort,    RTK_type_int,
                              RTK_type_unsigned, RTK_type_long,      RTK_type_ulong,
                              RTK_type_longlong, RTK_type_ulonglong, RTK_type_float,
                              RTK_type_double,   RTK_type_longdouble, RTK_type_pointer,
                              RTK_type_function, RTK_type_id,        RTK_type_complex};
  for (RTK_Type *type : system) database->RTK_append_base_type(type);
}

RTK_Type *RTK_Type::RTK_type_from_u_type(int32_t u_type) {
  RTK_prebuild_system_types();
  // Numbers count from 1 and the table from 0: u-type 3 reads entry 2, long, while 0 and 10 answer
  // nil.
  if (u_type < 1 || u_type > 9) return nullptr;
  return ZQEX_rUTypeToRTK_Type[u_type - 1];
}

// Run it once for an object, as it stores two new strings over the name and pattern pointers.
// Subclasses call it first and then set their own code over the unknown one left here.
RTK_Type *RTK_Type::KOF_init() {
  RTK_prebuild_system_types();
  ZQ_Root::KOF_init();
  RTK_name = (new KOF_String)->KOF_init_with_capacity(128);
  RTK_pattern = (new KOF_String)->KOF_init_with_capacity(128);
  RTK_byte_size = 0;
  RTK_arithmetic_type = 0;
  RTK_special_type = 0;
  RTK_r_type = RTK_R_UNKNOWN;
  return this;
}

// Name and pattern get separate strings with the same text, so a later change to one leaves the
// other alone.
RTK_Type *RTK_Type::RTK_init_with_elements_of_char_c_array_length(const char *characters,
                                                                  uint32_t length) {
  KOF_init();
  RTK_name->KOF_copy_characters_length(characters, length);
  RTK_pattern->KOF_copy_characters_length(characters, length);
  return this;
}

// Copies the text instead of sharing the strings, because each type releases its own pair in its
// destructor. The other type must not be null.
void RTK_Type::RTK_copy_names_from(RTK_Type *type) {
  RTK_name->KOF_string_copy_from(type->RTK_name);
  RTK_pattern->KOF_string_copy_from(type->RTK_pattern);
}

// A null source leaves a plain unknown type. A copy of RTK_type_int has its size, class and code
// but is a distinct object, so the plain RTK_is_equal_to_type does not treat the two as equal.
RTK_Type *RTK_Type::RTK_init_base_type_from_type(RTK_Type *type) {
  KOF_init();
  if (!type) return this;
  RTK_copy_names_from(type);
  RTK_byte_size = type->RTK_byte_size;
  RTK_arithmetic_type = type->RTK_arithmetic_type;
  RTK_r_type = type->RTK_r_type;
  return this;
}

RTK_Type::~RTK_Type() {
  ZQ_RELEASE(RTK_name);
  ZQ_RELEASE(RTK_pattern);
}

// Comparing the lengths first keeps memcmp within both texts, and a length of 0 never reads the
// characters. Before KOF_init the name is null and the answer is false.
bool RTK_Type::RTK_has_name(const char *characters, uint32_t length) const {
  return RTK_name && RTK_name->length == length &&
         (length == 0 || std::memcmp(RTK_name->characters, characters, length) == 0);
}

uint32_t RTK_Type::get_KOS_node_class() { return 3; }
uint8_t RTK_Type::RTK_is_base_type() { return 1; }
void RTK_Type::RTK_change_to_base_type() {}
uint8_t RTK_Type::RTK_is_a_composite_type() { return 0; }
uint8_t RTK_Type::RTK_is_a_composition_type() { return 0; }
// An id counts as a pointer as well; a function code does not.
uint8_t RTK_Type::RTK_is_a_pointer() { return RTK_r_type == RTK_R_POINTER || RTK_r_type == RTK_R_ID; }
uint8_t RTK_Type::RTK_is_an_object_pointer() { return RTK_r_type == RTK_R_ID; }
uint8_t RTK_Type::RTK_is_a_typed_object_pointer() { return 0; }
// Plain types are compared by identity, which works for the system types because one object of
// each is shared. Composites override this with a comparison of their components.
uint8_t RTK_Type::RTK_is_equal_to_type(RTK_Type *type) { return type == this; }
RTK_Type *RTK_Type::RTK_root_type() { return this; }

ZQ_DEFINE_CLASS(RTK_Type, ZQ_Root, {}, {})
