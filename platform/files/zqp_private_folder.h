// Private places in the user's temporary folder: a folder only the user
// can enter, and files in it created without following links, so that no
// other user can predict, plant or read what the system keeps there.
#pragma once

#include <string>

// "$TMPDIR" (else "/tmp") followed by "/quorvel-<uid>": created 0700 when
// missing; empty when it is a link, not a folder, or another user's.
std::string ZQP_private_temporary_folder();
// Makes sure `path` is a regular file of the user: created empty (0600,
// never through a link) when missing. False when it cannot be, or when
// what is there is a link or not the user's regular file.
bool ZQP_ensure_private_file(const std::string &path);

// Makes `path` a folder of the user's own that no other user can enter:
// each missing folder along it is made 0700; the folder itself, when it
// was there already (an earlier release made it more open), is tightened
// to 0700. False when it cannot be made, or when what is there is a link,
// not a folder, or another user's.
bool ZQP_make_private_folder(const std::string &path);
// Tightens an open folder or file of the user's to `mode` (0700 for a
// folder, 0600 for a file) when it is looser; false when the descriptor
// is another user's, or is neither a folder nor a regular file.
bool ZQP_tighten_descriptor(int descriptor, unsigned mode);
