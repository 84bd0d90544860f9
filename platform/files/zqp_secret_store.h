// The user's secret store: small named secrets (a remembered password)
// kept apart from the settings. They live in one file readable by the user
// alone (mode 0600): "secrets" in the suite's configuration folder
// (ZQP_configuration_folder: "Quorvel" in $XDG_CONFIG_HOME, else ~/.config;
// a store an earlier build kept in "quorvel" there is taken over once).
// Values are stored hex-encoded; writes go to a temporary file that is
// renamed into place. A desktop keyring could later stand behind the same
// three calls.
#pragma once

#include <string>

// True when the secret was stored.
bool ZQP_secret_store_put(const std::string &name, const std::string &value);
// True (and the value) when the store holds the name.
bool ZQP_secret_store_get(const std::string &name, std::string *value);
// True when the name is gone afterwards (also when it was never there).
bool ZQP_secret_store_remove(const std::string &name);
// The file the secrets are kept in.
std::string ZQP_secret_store_path();
