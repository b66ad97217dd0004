#include "platform/pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Pages come zeroed and writable to their last byte, whatever the size;
// nothing is taken for 0 bytes, and nullptr is given back as nothing.
TEST(PagesTest, TakesZeroedWritablePages) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{65537}, (std::size_t{1} << 20) + 1,
                                 std::size_t{2} << 20, (std::size_t{3} << 20) + 1}) {
    char* const pages = takePages(size);
    ASSERT_NE(pages, nullptr) << size;
    bool zero = true;
    for (std::size_t k = 0; k < size; k += 512) {
      zero = zero && pages[k] == 0;
    }
    EXPECT_TRUE(zero && pages[size - 1] == 0) << size;
    std::memset(pages, 'x', size);
    EXPECT_EQ(pages[size - 1], 'x') << size;
    releasePages(pages, size);
  }
  EXPECT_EQ(takePages(0), nullptr);
  releasePages(nullptr, 0);
}

}  // namespace
