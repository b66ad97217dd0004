#include "report/report_judge.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/descriptor.h"
#include "tests/support/scratch_folder.h"

namespace {

// The judge reads the whole file through the report's shape and leaves it at
// its start, so that what is written next goes over it from its first byte.
TEST(ReportJudgeTest, PassesReportsAndEmptyFilesAndLeavesThemAtTheStart) {
  struct Case {
    const char* what;
    const char* text;
    Refusal refusal;
  };
  const Case cases[] = {
      {"report lines", "\"A\",1\r\n\r\n\"B\",0", Refusal::none},
      {"an empty file", "", Refusal::none},
      {"a report with notes after it", "\"A\",1\nmy notes\n", Refusal::otherKind},
      {"a course file", "1\nA 5\n", Refusal::otherKind},
  };
  const ScratchFolder folder;
  for (const Case& c : cases) {
    const std::string path = folder.write("file.txt", c.text);
    const int fd = openBytesForReading(path.c_str());
    ASSERT_GE(fd, 0) << c.what;
    const Verdict verdict = judgeAsReport(fd);
    EXPECT_EQ(verdict.refusal, c.refusal) << c.what;
    EXPECT_EQ(verdict.readError, 0) << c.what;
    if (c.refusal == Refusal::none && c.text[0] != '\0') {
      char first = 0;
      EXPECT_EQ(readSome(fd, &first, 1), 1) << c.what;
      EXPECT_EQ(first, c.text[0]) << c.what;
    }
    closeDescriptor(fd);
  }
}

}  // namespace
