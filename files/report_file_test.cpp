#include "files/report_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

#include "files/input_file.h"
#include "files/output_file.h"
#include "platform/descriptor.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_mode.h"

namespace {

// A guard of a run with no inputs open and standard output elsewhere.
ReportGuard noInputs() { return ReportGuard(-1, -1, -1); }

TEST(ReportFileTest, TheFileIsTouchedOnlyAtTheFirstLineOrTheCommit) {
  const ScratchFolder folder;
  const std::string checked = folder.write("checked.txt", "\"old\",1\n");
  const std::string rolledBack = folder.write("rolled-back.txt", "\"old\",1\n");
  const std::string empty = folder.write("empty.txt", "\"old\",1\n");
  const std::string written = folder.write("written.txt", "\"old\",1\n");
  const std::string created = folder.path("created.txt");
  const std::string never = folder.path("never.txt");
  {
    ReportFile report(checked.c_str(), noInputs());
    EXPECT_TRUE(report.checkBeforeRun());
  }  // going out of scope rolls it back
  {
    ReportFile report(rolledBack.c_str(), noInputs());
    report.rollBack();
    ReportFile missing(never.c_str(), noInputs());
    EXPECT_TRUE(missing.checkBeforeRun());
    missing.rollBack();
  }
  ReportFile emptyReport(empty.c_str(), noInputs());
  EXPECT_TRUE(emptyReport.commit());  // a report of no course is still made
  ReportFile report(written.c_str(), noInputs());
  std::ostream out(&report);
  out << "\"A\",1" << std::endl;
  EXPECT_EQ(folder.read("written.txt"), "\"old\",1\n");  // replaced whole, at the commit
  EXPECT_TRUE(report.commit());
  ReportFile newReport(created.c_str(), noInputs());
  EXPECT_TRUE(newReport.commit());

  EXPECT_EQ(folder.read("checked.txt"), "\"old\",1\n");
  EXPECT_EQ(folder.read("rolled-back.txt"), "\"old\",1\n");
  EXPECT_FALSE(std::filesystem::exists(never));
  EXPECT_EQ(folder.read("empty.txt"), "");
  EXPECT_EQ(folder.read("written.txt"), asWritten("\"A\",1\n"));
  EXPECT_TRUE(std::filesystem::exists(created));
}

TEST(ReportFileTest, FailureToOpenIsKept) {
  const ScratchFolder folder;
  const std::string inMissingFolder = folder.path("no such folder/report.txt");
  ReportFile report(inMissingFolder.c_str(), noInputs());
  EXPECT_FALSE(report.checkBeforeRun());  // found before anything is decided
  EXPECT_EQ(report.error(), ENOENT);
  std::ostream out(&report);
  out << "\"A\",1" << std::endl;
  EXPECT_TRUE(out.bad());
  EXPECT_FALSE(report.commit());
  EXPECT_EQ(report.error(), ENOENT);
  EXPECT_EQ(report.refusal(), Refusal::none);
}

TEST(ReportFileTest, TheOpenFileIsCheckedAgainAndARefusedOneKeepsWhatItHolds) {
  const ScratchFolder folder;
  const std::string requests = folder.write("requests.txt", "A Al\n");
  const std::string report = folder.write("report.txt", "\"A\",1\n");
  InputFile enrollmentFile;
  ASSERT_TRUE(enrollmentFile.open(requests.c_str()));
  const ReportGuard guard(-1, enrollmentFile.descriptor(), -1);

  // Checked while it was a report; by the time it is written it is notes.
  ReportFile becameNotes(report.c_str(), guard);
  EXPECT_TRUE(becameNotes.checkBeforeRun());
  folder.write("report.txt", "\"A\",1\nmy notes\n");
  std::ostream out(&becameNotes);
  out << "\"C\",2" << std::endl;
  EXPECT_FALSE(becameNotes.commit());
  EXPECT_EQ(becameNotes.refusal(), Refusal::notAReport);
  EXPECT_EQ(becameNotes.error(), 0);
  EXPECT_EQ(folder.read("report.txt"), "\"A\",1\nmy notes\n");

  // Refused before the run: the refusal is the report's, once.
  ReportFile input(requests.c_str(), guard);
  EXPECT_FALSE(input.checkBeforeRun());
  EXPECT_EQ(input.refusal(), Refusal::enrollmentFile);
  input.rollBack();
  EXPECT_EQ(input.refusal(), Refusal::enrollmentFile);
  EXPECT_EQ(folder.read("requests.txt"), "A Al\n");
}

TEST(ReportFileTest, StandardOutputsFileGetsTheReportAfterWhatItHolds) {
  const ScratchFolder folder;
  const std::string shared = folder.write("shared.txt", "");
  OutputFile standardOutput;
  standardOutput.writeTo(openForWritingUntruncated(shared.c_str()), true);
  std::ostream decisions(&standardOutput);
  decisions << "first" << std::endl;
  {
    ReportFile report(shared.c_str(), ReportGuard(-1, -1, standardOutput.descriptor()));
    EXPECT_TRUE(report.checkBeforeRun());
    std::ostream out(&report);
    out << "second" << std::endl;
    EXPECT_TRUE(report.commit());
  }
  decisions << "third" << std::endl;  // standard output is still open
  EXPECT_TRUE(standardOutput.close());
  EXPECT_EQ(folder.read("shared.txt"), asWritten("first\nsecond\nthird\n"));
}

}  // namespace
