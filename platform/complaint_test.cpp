/*
 * Captures standard error and compares it with the exact text expected, passed through asWritten,
 * for complaints with and without a path.
 */
#include "platform/complaint.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/capture_stderr.h"
#include "tests/support/text_mode.h"

namespace {

TEST(ComplaintTest, ALineLongerThanTheBufferComesOutWhole) {
  const std::string path = std::string(3000, 'p') + ".txt";
  CaptureStderr capture;
  writeComplaint({"enroll", path.c_str()}, {"is the ", "course file"});
  EXPECT_EQ(capture.text(), asWritten("enroll: " + path + ": is the course file\n"));
}

// Without a path, and with a reason whose pieces may hold NUL bytes.
TEST(ComplaintTest, NamesTheProgramAndTheFileIfAny) {
  CaptureStderr capture;
  writeComplaint({"enroll-csv", nullptr}, {reasonFor(ENOMEM)});
  writeComplaint({"enroll", "c.txt"}, {"warning: ", std::string_view("A\0B", 3)});
  // The length 28 keeps the NUL in the second line: 8 for the program, 7 for the path, 9 for the
  // warning, 3 for the piece, 1 for the line feed.
  EXPECT_EQ(capture.text(),
            asWritten("enroll-csv: not enough memory\n" + std::string("enroll: c.txt: warning: A\0B\n", 28)));
}

}  // namespace
