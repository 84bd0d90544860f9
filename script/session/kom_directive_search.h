// The directive search of the script context: the first "#" that starts
// the text or directly follows a newline, stepping over string literals,
// character constants and (nested) comments. Never reads outside the text.
#pragma once

#include <cstdint>

// The position of the directive's "#", or 0xFFFFFFFF when there is none.
uint32_t KOM_find_directive(const char *text, uint32_t length);
