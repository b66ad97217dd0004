#include "platform/progress_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/capture_stderr.h"

namespace {

TEST(ProgressLineTest, IsNeverDueWhereTheDescriptorIsNoTerminal) {
  const CaptureStderr capture;
  const ProgressLine line(2);
  EXPECT_FALSE(line.onTerminal());
  EXPECT_FALSE(line.due());
}

// What each showing writes, as a terminal would be given it: back to the
// line's start, the new text, spaces over what the last one left, and at
// the end a blank line with the cursor at its start.
TEST(ProgressLineTest, RewritesInPlaceAndBlanksAtTheEnd) {
  const std::string longer(40, 'x');
  CaptureStderr capture;
  ProgressLine line(2);
  line.end();  // nothing shown, nothing to blank
  line.show({"12 of ", "100"});
  line.show({"9 of 1"});
  line.show({longer});
  line.end();
  line.end();
  EXPECT_EQ(capture.text(),
            "\r12 of 100" + std::string("\r9 of 1   ") + "\r" + longer + "\r" + std::string(40, ' ') + "\r");
}

}  // namespace
