#include "script/core/rtk_callables.h"

#include "foundation/core/kof_console.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

typedef double (*Math1)(double);
typedef double (*Math2)(double, double);

template <class F>
RTK_Function as_function(F f) {
  return reinterpret_cast<RTK_Function>(f);
}

const char *const k_builtin_names[] = {
    "acos", "acosh", "asin",  "asinh", "atan",   "atan2", "atanh", "cbrt",
    "ceil", "cos",   "cosh",  "exp",   "fabs",   "floor", "fmod",  "log",
    "log10", "pow",  "printf", "sin",  "sinh",   "sqrt",  "tan",   "tanh",
};

struct Builtin {
  RTK_Function address;
  uint32_t kind;
};

const Builtin k_builtins[] = {
    {as_function(static_cast<Math1>(&::acos)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::acosh)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::asin)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::asinh)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::atan)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math2>(&::atan2)), RTK_FUNCTION_MATH_2},
    {as_function(static_cast<Math1>(&::atanh)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::cbrt)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::ceil)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::cos)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::cosh)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::exp)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::fabs)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::floor)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math2>(&::fmod)), RTK_FUNCTION_MATH_2},
    {as_function(static_cast<Math1>(&::log)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::log10)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math2>(&::pow)), RTK_FUNCTION_MATH_2},
    {as_function(&std::printf), RTK_FUNCTION_PRINTF},
    {as_function(static_cast<Math1>(&::sin)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::sinh)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::sqrt)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::tan)), RTK_FUNCTION_MATH_1},
    {as_function(static_cast<Math1>(&::tanh)), RTK_FUNCTION_MATH_1},
};
static_assert(sizeof(k_builtins) / sizeof(k_builtins[0]) ==
              sizeof(k_builtin_names) / sizeof(k_builtin_names[0]));

const char *const k_special_names[] = {"factorial", "log2", "root"};
const uint32_t k_special_kinds[] = {RTK_FUNCTION_SPECIAL_1, RTK_FUNCTION_SPECIAL_1,
                                    RTK_FUNCTION_SPECIAL_2};

// Byte order, a shorter word before a longer one with the same beginning.
int compare_word(const char *word, const char *name, uint32_t length) {
  const size_t word_length = std::strlen(word);
  const size_t common = word_length < length ? word_length : length;
  const int c = common ? std::memcmp(word, name, common) : 0;
  if (c != 0) return c;
  if (word_length == length) return 0;
  return word_length < length ? -1 : 1;
}

}  // namespace

uint32_t RTK_search_word_table(const char *const *words, uint32_t count, const char *name,
                               uint32_t length) {
  uint32_t low = 0, high = count;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const int c = compare_word(words[middle], name, length);
    if (c == 0) return middle;
    if (c < 0) low = middle + 1;
    else high = middle;
  }
  return 0xFFFFFFFFu;
}

extern "C" int RTK_error_function(void) {
  KOF_console_printf("Error function encountered\n");
  return 0;
}

extern "C" uint32_t RTK_callable_lookup(const char *name, uint32_t length, RTK_Function *address,
                                        uint32_t *kind, uint32_t protective_security) {
  const uint32_t builtin_count = sizeof(k_builtin_names) / sizeof(k_builtin_names[0]);
  const uint32_t special_count = sizeof(k_special_names) / sizeof(k_special_names[0]);
  uint32_t index = name ? RTK_search_word_table(k_builtin_names, builtin_count, name, length)
                        : 0xFFFFFFFFu;
  if (index != 0xFFFFFFFFu) {
    *address = k_builtins[index].address;
    *kind = k_builtins[index].kind;
    return index;
  }
  index = name ? RTK_search_word_table(k_special_names, special_count, name, length) : 0xFFFFFFFFu;
  if (index != 0xFFFFFFFFu) {
    *address = nullptr;
    *kind = k_special_kinds[index];
    return index;
  }
  *address = as_function(&RTK_error_function);
  *kind = RTK_FUNCTION_NOT_FOUND;
  // Scripts of unknown origin call built-in functions only: no other name
  // is ever looked up in the process. A name holding a zero byte is never
  // looked up either (it would name a different symbol).
  if (protective_security != 0 || !name || length == 0 || std::memchr(name, 0, length)) return 0;
  const std::string symbol(name, length);
  if (void *found = dlsym(RTLD_DEFAULT, symbol.c_str())) {
    *address = reinterpret_cast<RTK_Function>(found);
    *kind = RTK_FUNCTION_DYNAMIC;
  }
  return 0;
}
