#include "ui/FirstFolder.h"

#include <string_view>
#include <unistd.h>

namespace kuzo::ui {

bool IsSystemFolder(const std::string& folder) {
    // Root may write anywhere, so the places where packages install programs count on their own.
    const std::string withSlash = folder + "/";
    for (const std::string_view prefix : {"/usr/", "/bin/", "/sbin/", "/opt/", "/snap/", "/app/"}) {
        if (withSlash.starts_with(prefix)) {
            return true;
        }
    }
    return ::access(folder.c_str(), W_OK) != 0;
}

} // namespace kuzo::ui
