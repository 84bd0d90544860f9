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
