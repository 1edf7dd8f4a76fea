// Settings files and connection strings from anywhere. A settings file is
// read or refused with a QuarnelError; a connection string's description
// never depends on its passwords, and once scrubbed every password in it
// reads as the mask.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/error.h"
#include "common/settings.h"
#include "logs/secret_scrub.h"
#include "fuzz/scratch_dir.h"

using namespace quarnel;

namespace {

std::string settingsFile() {
    static const std::string path = (fuzzing::scratchFolder("settings") / "settings.toml").string();
    return path;
}

// The connection string again from its parts, each password replaced.
std::string rebuilt(const std::vector<ConnectionAttribute>& parts, const char* password) {
    std::string out;
    for (const auto& a : parts) {
        if (!out.empty()) out += ';';
        if (a.key.empty()) {
            out += a.value;
            continue;
        }
        std::string value = password && isPasswordKey(a.key) ? std::string(password) : a.value;
        out += a.key + "=";
        if (a.braced) {
            out += '{';
            for (char c : value) out += c == '}' ? std::string("}}") : std::string(1, c);
            out += '}';
        } else {
            out += value;
        }
    }
    return out;
}

bool sameParts(const std::vector<ConnectionAttribute>& a, const std::vector<ConnectionAttribute>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.key == y.key && x.value == y.value && x.braced == y.braced;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (FILE* f = std::fopen(settingsFile().c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        try {
            loadSettingsFrom(settingsFile());
        } catch (const QuarnelError&) {
        }
    }

    const auto parts = parseConnectionString(text);
    const std::string same = rebuilt(parts, nullptr);
    // Only where the parts come back the same from their rebuilt text: a
    // part with no key but an '=' ("=a=b", "={x;PWD=y}") has no text of its
    // own here, and the comparison would be of two other strings.
    if (sameParts(parseConnectionString(same), parts) &&
        describeConnectionString(rebuilt(parts, "hidden")) != describeConnectionString(same)) {
        std::abort();  // the description shows something of a password
    }
    // Once scrubbed, every password reads as the mask (followed at most by
    // what stood after a braced value's closing brace, which is no value).
    for (const auto& a : parseConnectionString(suite::scrubSecrets(text, ""))) {
        if (isPasswordKey(a.key) && a.value.rfind("***", 0) != 0) std::abort();
    }
    return 0;
}
