#include "core/Text.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

TEST(MessageLines, AreSeparatedByCrLf) {
    EXPECT_EQ(MessageLines("DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?"),
              (std::vector<std::string>{"DATA_ANDROID.WAD", "", "File already exist, overwrite?"}));
    EXPECT_EQ(MessageLines("one line"), std::vector<std::string>{"one line"});
    EXPECT_EQ(MessageLines("a\nb\r\n"), (std::vector<std::string>{"a\nb", ""}));
}

} // namespace
} // namespace kuzo
