#include "files/report_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <system_error>

#include "files/input_file.h"
#include "files/output_file.h"
#include "platform/descriptor.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_mode.h"

namespace {

// A guard of a run with no inputs open and standard output elsewhere.
ReportGuard noInputs() { return ReportGuard(-1, -1, -1); }

TEST(ReportFileTest, TheFileIsTouchedOnlyAtTheFirstLineOrTheCommit) {
  enum class End { outOfScope, rollBack, commit };
  struct Scenario {
    const char* what;
    const char* before;  // nullptr: there is no file yet
    bool checked;        // checkBeforeRun() first
    const char* line;    // a report line written, or nullptr
    End end;
    const char* after;  // nullptr: there is no file afterwards
  };
  const Scenario scenarios[] = {
      {"checked, then out of scope", "\"old\",1\n", true, nullptr, End::outOfScope, "\"old\",1\n"},
      {"rolled back unchecked", "\"old\",1\n", false, nullptr, End::rollBack, "\"old\",1\n"},
      {"missing, checked and rolled back", nullptr, true, nullptr, End::rollBack, nullptr},
      {"written, then rolled back", "\"old\",1\n", true, "\"A\",1", End::rollBack, "\"old\",1\n"},
      {"a report of no course is still made", "\"old\",1\n", false, nullptr, End::commit, ""},
      {"replaced whole, at the commit", "\"old\",1\n", false, "\"A\",1", End::commit, "\"A\",1\n"},
      {"created by the commit", nullptr, false, nullptr, End::commit, ""},
      {"created with its line", nullptr, true, "\"A\",1", End::commit, "\"A\",1\n"},
  };
  for (const Scenario& s : scenarios) {
    const ScratchFolder folder;
    const std::string path = s.before != nullptr ? folder.write("report.txt", s.before) : folder.path("report.txt");
    const auto holds = [&]() -> std::string {
      return std::filesystem::exists(path) ? folder.read("report.txt") : std::string("(none)");
    };
    const std::string before = holds();
    {
      ReportFile report(path.c_str(), noInputs());
      if (s.checked) {
        EXPECT_TRUE(report.checkBeforeRun()) << s.what;
      }
      std::ostream out(&report);
      if (s.line != nullptr) {
        out << s.line << std::endl;
      }
      EXPECT_EQ(holds(), before) << s.what << ": touched before its end";
      switch (s.end) {
        case End::outOfScope:
          break;
        case End::rollBack:
          report.rollBack();
          break;
        case End::commit:
          EXPECT_TRUE(report.commit()) << s.what;
          break;
      }
    }
    // What the run did not write stays byte for byte; what it wrote is text.
    const bool kept = s.after != nullptr && s.before != nullptr && std::string(s.after) == s.before;
    EXPECT_EQ(holds(), s.after == nullptr ? std::string("(none)") : kept ? s.after : asWritten(s.after)) << s.what;
    // and no new file is left beside it.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path("")), {});
    EXPECT_EQ(entries, s.after != nullptr ? 1 : 0) << s.what;
  }
}

// A report of two names is written in place, so that both show it: the
// whole of it, and nothing of a longer old report after it.
TEST(ReportFileTest, AReportOfTwoNamesIsWrittenInPlaceWithNothingOfTheOldAfterIt) {
  const ScratchFolder folder;
  const std::string path = folder.write("report.txt", "\"A-COURSE-OF-A-LONG-NAME\",12\n\"ANOTHER\",3\n");
  std::error_code linked;
  std::filesystem::create_hard_link(path, folder.path("second-name.txt"), linked);
  if (linked) {
    GTEST_SKIP() << "this file system makes no hard links: " << linked.message();
  }
  ReportFile report(path.c_str(), noInputs());
  EXPECT_TRUE(report.checkBeforeRun());
  std::ostream out(&report);
  out << "\"A\",1" << std::endl;
  EXPECT_TRUE(report.commit());
  EXPECT_EQ(folder.read("report.txt"), asWritten("\"A\",1\n"));
  EXPECT_EQ(folder.read("second-name.txt"), asWritten("\"A\",1\n"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("")), {}), 2);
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
