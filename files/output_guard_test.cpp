/*
 * Checks the guard against real files in a scratch folder, with a judge that accepts quoted lines.
 * The tests go from identity (inputs, a hard link, standard output) to contents, then to files
 * that cannot be read, and last to a guard whose descriptors are all -1. Most go through
 * verdictOnPath, which also covers the opening of the file; verdictOn is called directly where the
 * mode of the descriptor is what matters.
 */
#include "files/output_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/input_file.h"
#include "platform/descriptor.h"
#include "platform/file_identity.h"
#include "tests/support/quoted_lines.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unprivileged.h"

namespace {

// An output's files: two inputs open for reading and a file open as standard
// output would be.
struct GuardedFiles {
  // The initializers write the files, so they exist by the time the body opens them.
  explicit GuardedFiles(const ScratchFolder& folder)
      : firstPath(folder.write("courses.txt", "1\nA 5\n")),
        secondPath(folder.write("requests.txt", "A Al\n")),
        outputPath(folder.write("decisions.txt", "Al has enrolled in A\n")) {
    firstInput.open(firstPath.c_str());
    secondInput.open(secondPath.c_str());
    output.open(outputPath.c_str());
  }
  // Reads the identities at the time of the call, so the three files must be open by then.
  OutputGuard guard() const {
    return OutputGuard(firstInput.descriptor(), secondInput.descriptor(), output.descriptor(), judgeAsQuotedLines);
  }
  std::string firstPath;
  std::string secondPath;
  std::string outputPath;
  InputFile firstInput;
  InputFile secondInput;
  InputFile output;  // only its descriptor is used
};

TEST(OutputGuardTest, RefusesTheInputsAndAnythingOfAnotherKind) {
  const ScratchFolder folder;
  const GuardedFiles files(folder);
  // The first line is of the kind and the second is not, so a judge that stopped after one line
  // would let this file be overwritten.
  folder.write("notes.txt", "\"A\",1\nmy notes\n");
  // Still of the kind with CR LF line ends, an empty line in the middle and no line end after the
  // last line.
  folder.write("quoted.txt", "\"A\",1\r\n\r\n\"B\",0");
  folder.write("empty.txt", "");
  std::filesystem::create_directory(folder.path("folder"));
  std::error_code linkError;
  // The overload with an error code does not throw: where the file system has no hard links, only
  // the check that needs one is left out.
  std::filesystem::create_hard_link(files.secondPath, folder.path("hard-link.txt"), linkError);
  const OutputGuard guard = files.guard();
  struct Case {
    const char* name;
    Refusal refusal;
  };
  const Case cases[] = {
      {"courses.txt", Refusal::firstInput},
      {"requests.txt", Refusal::secondInput},
      {"./requests.txt", Refusal::secondInput},  // the file counts, not the name
      {"decisions.txt", Refusal::none},          // standard output's: the output goes after
      {"notes.txt", Refusal::otherKind},
      {"quoted.txt", Refusal::none},
      {"empty.txt", Refusal::none},
      {"missing.txt", Refusal::none},
      {"folder", Refusal::none},  // opening it for writing says what is wrong
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guard.verdictOnPath(folder.path(c.name).c_str()).refusal, c.refusal) << c.name;
  }
  if (!linkError) {
    // Another name for the file open as the second input: no comparison of paths would find it,
    // the identity does.
    EXPECT_EQ(guard.verdictOnPath(folder.path("hard-link.txt").c_str()).refusal, Refusal::secondInput);
  }
  // Checking changes nothing.
  EXPECT_EQ(folder.read("notes.txt"), "\"A\",1\nmy notes\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path("missing.txt")));
}

TEST(OutputGuardTest, StandardOutputMayNotBeAnInput) {
  const ScratchFolder folder;
  const GuardedFiles files(folder);
  InputFile decisions;
  ASSERT_TRUE(decisions.open(files.outputPath.c_str()));
  EXPECT_EQ(files.guard().refusalOfStandardOutput(), Refusal::none);
  EXPECT_EQ(OutputGuard(files.firstInput.descriptor(), files.secondInput.descriptor(), files.firstInput.descriptor(),
                        judgeAsQuotedLines)
                .refusalOfStandardOutput(),
            Refusal::firstInput);
  EXPECT_EQ(OutputGuard(files.firstInput.descriptor(), files.secondInput.descriptor(), files.secondInput.descriptor(),
                        judgeAsQuotedLines)
                .refusalOfStandardOutput(),
            Refusal::secondInput);
  // Three descriptors that are not open give identities that do not match even each other;
  // otherwise standard output would be refused here as the first input.
  EXPECT_EQ(OutputGuard(-1, -1, -1, judgeAsQuotedLines).refusalOfStandardOutput(), Refusal::none);
}

TEST(OutputGuardTest, AFileThatCannotBeReadIsNotKnownToBeOfTheKind) {
  const ScratchFolder folder;
  const std::string locked = folder.write("locked.txt", "\"A\",1\n");
  const std::string empty = folder.write("empty.txt", "");
  const OutputGuard guard(-1, -1, -1, judgeAsQuotedLines);
  // Open for writing only, as a file that may be written but not read is:
  // whoever runs it, reading it to tell fails.
  const int writeOnly = openForWritingOnly(locked.c_str());
  ASSERT_GE(writeOnly, 0);
  // The guard itself has no case for this in verdictOn: the refusal comes from the judge, whose
  // read of the descriptor fails.
  EXPECT_EQ(guard.verdictOn(writeOnly, identityOfDescriptor(writeOnly)).refusal, Refusal::unreadable);
  closeDescriptor(writeOnly);
  // Replaces the permissions rather than adding to them, so the owner loses the right to read. It
  // comes after the check above, and locked.txt still holds its 6 bytes.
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
  // The guard was made before the change of user, which does not matter to it: with three
  // descriptors of -1 it has no file to match.
  unprivileged::run([&] {
    // Shows first that the permissions bind this user. If they did not, locked.txt would be read,
    // found to be of the kind and allowed, and the refusal expected below would fail for a reason
    // that has nothing to do with the guard.
    InputFile probe;
    ASSERT_FALSE(probe.open(locked.c_str())) << "this user reads a file that is not readable";
    // Both opens are forbidden, and the size decides: 6 bytes make the first unreadable, while 0
    // bytes let the second pass.
    EXPECT_EQ(guard.verdictOnPath(locked.c_str()).refusal, Refusal::unreadable);
    EXPECT_EQ(guard.verdictOnPath(empty.c_str()).refusal, Refusal::none);  // nothing to lose
  });
}

TEST(OutputGuardTest, InputsThatAreNotOpenMatchNothing) {
  const ScratchFolder folder;
  const std::string quoted = folder.write("quoted.txt", "\"A\",1\n");
  const OutputGuard guard(-1, -1, -1, judgeAsQuotedLines);
  EXPECT_EQ(guard.verdictOnPath(quoted.c_str()).refusal, Refusal::none);
  // The judge still decides when there is nothing to compare with. Were a descriptor of -1 to
  // match as standard output's file, these notes would skip the judge and be allowed.
  EXPECT_EQ(guard.verdictOnPath(folder.write("notes.txt", "notes\n").c_str()).refusal, Refusal::otherKind);
}

}  // namespace
