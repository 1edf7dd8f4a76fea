#pragma once
// Keeps passwords out of anything written down: the error log, the fallback
// log, messages that echo a connection string.
#include <string>

namespace quarnel::suite {

// Replaces the value of every PWD= or Password= key (a connection string's
// password, up to the next ';', or the braced value) and every occurrence of
// `password` itself with "***". An empty password only scrubs the keys.
std::string scrubSecrets(std::string text, const std::string& password);

// The same with the configured database password of the settings.
std::string scrubSecrets(std::string text);

}  // namespace quarnel::suite
