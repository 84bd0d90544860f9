// Memory pages made ready in bulk. A buffer that is about to be written
// from start to end (a large archive, a long output) takes one page fault
// per fresh page when it is first touched; on a virtual machine each can
// cost tens of microseconds. Asking for the pages in one step is far
// cheaper and changes no byte.
#pragma once

#include <cstddef>

extern "C" {
// Makes the whole pages inside [start, start + length) resident and
// writable in one step where the system supports it; pages only partly
// inside the range are left alone, and so is everything when the system
// cannot (nothing reported: the writes that follow fault the pages in as
// usual). The contents of the range stay as they are.
void KOF_prefault_for_writing(void *start, size_t length);

// A block of `length` bytes (an allocation like any other: grown with
// realloc, given back with free) for a large buffer that is about to be
// written from its start. Where the system hands out huge pages on
// request, a block of one huge page (2 MiB here) or more starts on a huge
// page and its whole huge pages lie in one mapping of their own advised
// for them, so that filling it takes one page fault per 2 MiB rather than
// one per 4 KiB page. Its bytes are undefined. Nil when the memory is not
// there (nothing reported).
void *KOF_allocate_for_writing(size_t length);

// Ends the request for huge pages of such a block of `length` bytes once
// it is written (before it is freed, or grown into another): the huge
// pages it holds stay, but none are asked for again there, so memory the
// allocator later hands out from it takes ordinary pages as before.
// Nothing for any other block.
void KOF_finish_writing(void *block, size_t length);

// Gives the whole pages inside [start, start + length) back to the system
// (a block about to be freed whose contents are no longer wanted): they no
// longer count as resident, and read as zero when touched again. Pages
// only partly inside are left alone.
void KOF_release_pages(void *start, size_t length);
}
