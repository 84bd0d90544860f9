// A lock on a file or folder shared by processes and threads alike: the
// advisory lock of an open descriptor (flock), which every descriptor
// opened on its own holds apart from the others, in this process as in
// any other, taken within a bounded wait.
#pragma once

// Takes the lock of `descriptor` (exclusive, or shared with other shared
// holders), trying again until `seconds` have passed (once when 0); true
// when it is held. The lock goes when the descriptor (and every copy of
// it) is closed.
bool KOF_lock_descriptor_within(int descriptor, double seconds, bool shared = false);
