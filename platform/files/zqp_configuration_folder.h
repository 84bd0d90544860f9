// The suite's folder in the user's configuration folder: "Quorvel" in
// $XDG_CONFIG_HOME (else ~/.config), the one folder that holds the
// settings (the user-defaults files), the file bookmark key and the secret
// store. Files that earlier builds kept in a lowercase "quorvel" folder
// beside it are taken over once, the first time they are asked for.
#pragma once

#include <string>

// The folder's path ("" when neither $XDG_CONFIG_HOME nor $HOME is an
// absolute path). Not made here.
std::string ZQP_configuration_folder();

// The path of the named file in the folder ("" as above). When the folder
// lacks the file and the earlier "quorvel" folder holds it, it is moved
// over first (the folder made, mode 0700, when missing), so its value is
// kept; a name already present is never replaced.
std::string ZQP_configuration_file(const std::string &name);
