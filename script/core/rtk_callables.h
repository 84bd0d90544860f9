// The callable registry: for a function name met in a script, which native
// function to call and how. Two sorted word tables: the built-in C library
// functions (with addresses) and the language's own special functions.
#pragma once

#include <cstdint>

typedef void (*RTK_Function)(void);

enum RTK_Function_Kind : uint32_t {
  RTK_FUNCTION_NOT_FOUND = 0,   // the address is the error function
  RTK_FUNCTION_DYNAMIC = 1,     // found among the loaded images: a native call
  RTK_FUNCTION_PRINTF = 2,
  RTK_FUNCTION_MATH_1 = 3,      // C library function of one double
  RTK_FUNCTION_MATH_2 = 4,      // C library function of two doubles
  RTK_FUNCTION_SPECIAL_1 = 5,   // language function of one argument
  RTK_FUNCTION_SPECIAL_2 = 6,   // language function of two arguments
  RTK_FUNCTION_SCRIPT = 7,      // a function the script itself defines (never looked up here)
};

extern "C" {
// Writes "Error function encountered\n" on standard error; answers 0.
int RTK_error_function(void);

// Looks a name up: the built-in table, then the special table (answering
// the entry's index), then, only when `protective_security` is 0, the
// symbols of all loaded images (kind 1). A name found nowhere, or any name
// outside the two tables under protective security, gives kind 0 and the
// error function; the answer is then 0.
uint32_t RTK_callable_lookup(const char *name, uint32_t length, RTK_Function *address,
                             uint32_t *kind, uint32_t protective_security);
}

// Bisection over a word table sorted in byte order (a shorter word before a
// longer one with the same beginning); the index or 0xFFFFFFFF.
uint32_t RTK_search_word_table(const char *const *words, uint32_t count, const char *name,
                               uint32_t length);
