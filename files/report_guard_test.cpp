#include "files/report_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/input_file.h"
#include "platform/descriptor.h"
#include "platform/file_identity.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unprivileged.h"

namespace {

// One run's files: two inputs open for reading and a file open as standard
// output would be.
struct RunFiles {
  explicit RunFiles(const ScratchFolder& folder)
      : coursePath(folder.write("courses.txt", "1\nA 5\n")),
        enrollmentPath(folder.write("requests.txt", "A Al\n")),
        outputPath(folder.write("decisions.txt", "Al has enrolled in A\n")) {
    courseFile.open(coursePath.c_str());
    enrollmentFile.open(enrollmentPath.c_str());
    output.open(outputPath.c_str());
  }
  ReportGuard guard() const {
    return ReportGuard(courseFile.descriptor(), enrollmentFile.descriptor(), output.descriptor());
  }
  std::string coursePath;
  std::string enrollmentPath;
  std::string outputPath;
  InputFile courseFile;
  InputFile enrollmentFile;
  InputFile output;  // only its descriptor is used
};

TEST(ReportGuardTest, RefusesTheInputsAndAnythingButAReport) {
  const ScratchFolder folder;
  const RunFiles run(folder);
  folder.write("notes.txt", "\"A\",1\nmy notes\n");
  folder.write("report.txt", "\"A\",1\r\n\r\n\"B\",0");
  folder.write("empty.txt", "");
  std::filesystem::create_directory(folder.path("folder"));
  std::error_code linkError;
  std::filesystem::create_hard_link(run.enrollmentPath, folder.path("hard-link.txt"), linkError);
  const ReportGuard guard = run.guard();
  struct Case {
    const char* name;
    Refusal refusal;
  };
  const Case cases[] = {
      {"courses.txt", Refusal::courseFile},
      {"requests.txt", Refusal::enrollmentFile},
      {"./requests.txt", Refusal::enrollmentFile},  // the file counts, not the name
      {"decisions.txt", Refusal::none},             // standard output's: the report goes after
      {"notes.txt", Refusal::notAReport},
      {"report.txt", Refusal::none},
      {"empty.txt", Refusal::none},
      {"missing.txt", Refusal::none},
      {"folder", Refusal::none},  // opening it for writing says what is wrong
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guard.verdictOnPath(folder.path(c.name).c_str()).refusal, c.refusal) << c.name;
  }
  if (!linkError) {
    EXPECT_EQ(guard.verdictOnPath(folder.path("hard-link.txt").c_str()).refusal, Refusal::enrollmentFile);
  }
  // Checking changes nothing.
  EXPECT_EQ(folder.read("notes.txt"), "\"A\",1\nmy notes\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path("missing.txt")));
}

TEST(ReportGuardTest, StandardOutputMayNotBeAnInput) {
  const ScratchFolder folder;
  const RunFiles run(folder);
  InputFile decisions;
  ASSERT_TRUE(decisions.open(run.outputPath.c_str()));
  EXPECT_EQ(run.guard().refusalOfStandardOutput(), Refusal::none);
  EXPECT_EQ(ReportGuard(run.courseFile.descriptor(), run.enrollmentFile.descriptor(), run.courseFile.descriptor())
                .refusalOfStandardOutput(),
            Refusal::courseFile);
  EXPECT_EQ(ReportGuard(run.courseFile.descriptor(), run.enrollmentFile.descriptor(), run.enrollmentFile.descriptor())
                .refusalOfStandardOutput(),
            Refusal::enrollmentFile);
  EXPECT_EQ(ReportGuard(-1, -1, -1).refusalOfStandardOutput(), Refusal::none);
}

TEST(ReportGuardTest, AFileThatCannotBeReadIsNotKnownToBeAReport) {
  const ScratchFolder folder;
  const std::string locked = folder.write("locked.txt", "\"A\",1\n");
  const std::string empty = folder.write("empty.txt", "");
  const ReportGuard guard(-1, -1, -1);
  // Open for writing only, as a report that may be written but not read is:
  // whoever runs it, reading it to tell fails.
  const int writeOnly = openForWritingOnly(locked.c_str());
  ASSERT_GE(writeOnly, 0);
  EXPECT_EQ(guard.verdictOn(writeOnly, identityOfDescriptor(writeOnly)).refusal, Refusal::unreadable);
  closeDescriptor(writeOnly);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_write);
  std::filesystem::permissions(empty, std::filesystem::perms::owner_write);
  if (!unprivileged::available()) {
    GTEST_SKIP() << "no user here whom a file's permissions keep from reading it: only the open file was checked";
  }
  // Whoever runs the tests, the owner of the files is a user whom their
  // permissions bind (nobody, where the tests run as root).
  std::filesystem::permissions(folder.path(""), std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  unprivileged::handOver(locked);
  unprivileged::handOver(empty);
  unprivileged::run([&] {
    InputFile probe;
    ASSERT_FALSE(probe.open(locked.c_str())) << "this user reads a file that is not readable";
    EXPECT_EQ(guard.verdictOnPath(locked.c_str()).refusal, Refusal::unreadable);
    EXPECT_EQ(guard.verdictOnPath(empty.c_str()).refusal, Refusal::none);  // nothing to lose
  });
}

TEST(ReportGuardTest, InputsThatAreNotOpenMatchNothing) {
  const ScratchFolder folder;
  const std::string report = folder.write("report.txt", "\"A\",1\n");
  const ReportGuard guard(-1, -1, -1);
  EXPECT_EQ(guard.verdictOnPath(report.c_str()).refusal, Refusal::none);
  EXPECT_EQ(guard.verdictOnPath(folder.write("notes.txt", "notes\n").c_str()).refusal, Refusal::notAReport);
}

}  // namespace
