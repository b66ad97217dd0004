/*
 * Drives CheckedOutput through a std::ostream in a scratch folder and checks its return values,
 * the failure or refusal it keeps and the bytes left on disk. The table of scenarios follows the
 * path from check() through a first line to commit(), rollBack() or the destructor. The other
 * tests take the harder places: a file with two names, a missing folder, files the guard refuses
 * and standard output's own file. Lines end in std::endl, so that each is flushed into the output
 * at once instead of waiting in its buffer.
 */
#include "files/checked_output.h"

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
#include "tests/support/quoted_lines.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_mode.h"

namespace {

// A guard with no inputs open and standard output elsewhere.
OutputGuard noInputs() { return OutputGuard(-1, -1, -1, judgeAsQuotedLines); }

TEST(CheckedOutputTest, TheFileIsTouchedOnlyAtTheFirstLineOrTheCommit) {
  enum class End { outOfScope, rollBack, commit };
  struct Scenario {
    const char* what;
    const char* before;  // nullptr: there is no file yet
    bool checked;        // check() first
    const char* line;    // a line written, or nullptr
    End end;
    const char* after;  // nullptr: there is no file afterwards
  };
  const Scenario scenarios[] = {
      {"checked, then out of scope", "\"old\",1\n", true, nullptr, End::outOfScope, "\"old\",1\n"},
      {"rolled back unchecked", "\"old\",1\n", false, nullptr, End::rollBack, "\"old\",1\n"},
      {"missing, checked and rolled back", nullptr, true, nullptr, End::rollBack, nullptr},
      {"written, then rolled back", "\"old\",1\n", true, "\"A\",1", End::rollBack, "\"old\",1\n"},
      {"an output of no line is still made", "\"old\",1\n", false, nullptr, End::commit, ""},
      {"replaced whole, at the commit", "\"old\",1\n", false, "\"A\",1", End::commit, "\"A\",1\n"},
      {"created by the commit", nullptr, false, nullptr, End::commit, ""},
      {"created with its line", nullptr, true, "\"A\",1", End::commit, "\"A\",1\n"},
  };
  for (const Scenario& s : scenarios) {
    const ScratchFolder folder;
    const std::string path = s.before != nullptr ? folder.write("output.txt", s.before) : folder.path("output.txt");
    // A missing file gives "(none)", so that it is told from an empty one, which gives "".
    const auto holds = [&]() -> std::string {
      return std::filesystem::exists(path) ? folder.read("output.txt") : std::string("(none)");
    };
    const std::string before = holds();
    {
      // The enclosing block ends the output's life before the folder is examined, so that the
      // outOfScope case shows what the destructor alone leaves.
      CheckedOutput output(path.c_str(), noInputs());
      if (s.checked) {
        EXPECT_TRUE(output.check()) << s.what;
      }
      std::ostream out(&output);
      if (s.line != nullptr) {
        out << s.line << std::endl;
      }
      // Even a line already flushed must not show under the name yet: the old bytes stay there
      // until commit().
      EXPECT_EQ(holds(), before) << s.what << ": touched before its end";
      switch (s.end) {
        case End::outOfScope:
          break;
        case End::rollBack:
          output.rollBack();
          break;
        case End::commit:
          EXPECT_TRUE(output.commit()) << s.what;
          break;
      }
    }
    // What was not written stays byte for byte; what it wrote is text.
    const bool kept = s.after != nullptr && s.before != nullptr && std::string(s.after) == s.before;
    // For "written, then rolled back", before and after are equal, so the bytes are compared raw;
    // for "replaced whole" they differ, so the expected text passes through asWritten() first.
    EXPECT_EQ(holds(), s.after == nullptr ? std::string("(none)") : kept ? s.after : asWritten(s.after)) << s.what;
    // and no new file is left beside it.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path("")), {});
    EXPECT_EQ(entries, s.after != nullptr ? 1 : 0) << s.what;
  }
}

// An output of two names is written in place, so that both show it: the
// whole of it, and nothing of a longer old one after it.
TEST(CheckedOutputTest, AnOutputOfTwoNamesIsWrittenInPlaceWithNothingOfTheOldAfterIt) {
  const ScratchFolder folder;
  const std::string path = folder.write("output.txt", "\"A-COURSE-OF-A-LONG-NAME\",12\n\"ANOTHER\",3\n");
  std::error_code linked;
  // The overload with an error code does not throw when linking fails, so a file system without
  // hard links skips the test instead of failing it.
  std::filesystem::create_hard_link(path, folder.path("second-name.txt"), linked);
  if (linked) {
    GTEST_SKIP() << "this file system makes no hard links: " << linked.message();
  }
  CheckedOutput output(path.c_str(), noInputs());
  EXPECT_TRUE(output.check());
  std::ostream out(&output);
  out << "\"A\",1" << std::endl;
  EXPECT_TRUE(output.commit());
  // The old text has 41 characters and the new one 6, so an old tail left uncut would show here.
  EXPECT_EQ(folder.read("output.txt"), asWritten("\"A\",1\n"));
  // A new file put under the first name would leave this one with the old text.
  EXPECT_EQ(folder.read("second-name.txt"), asWritten("\"A\",1\n"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("")), {}), 2);
}

TEST(CheckedOutputTest, FailureToOpenIsKept) {
  const ScratchFolder folder;
  const std::string inMissingFolder = folder.path("no such folder/output.txt");
  CheckedOutput output(inMissingFolder.c_str(), noInputs());
  EXPECT_FALSE(output.check());  // found at the check, before any line
  EXPECT_EQ(output.error(), ENOENT);
  std::ostream out(&output);
  // The failure kept since check() makes this write fail, which the stream turns into its bad bit.
  out << "\"A\",1" << std::endl;
  EXPECT_TRUE(out.bad());
  EXPECT_FALSE(output.commit());
  EXPECT_EQ(output.error(), ENOENT);
  EXPECT_EQ(output.refusal(), Refusal::none);
}

TEST(CheckedOutputTest, TheOpenFileIsCheckedAgainAndARefusedOneKeepsWhatItHolds) {
  const ScratchFolder folder;
  const std::string requests = folder.write("requests.txt", "A Al\n");
  const std::string output = folder.write("output.txt", "\"A\",1\n");
  InputFile secondInput;
  ASSERT_TRUE(secondInput.open(requests.c_str()));
  // The input's descriptor goes in as the guard's second argument, which is why the refusal
  // further down is secondInput.
  const OutputGuard guard(-1, secondInput.descriptor(), -1, judgeAsQuotedLines);

  // Checked while it was of the kind; by the time it is written it is notes.
  CheckedOutput becameNotes(output.c_str(), guard);
  EXPECT_TRUE(becameNotes.check());
  // Changes the contents between check() and the first write, so that only the second judgement,
  // on the open file, can catch it.
  folder.write("output.txt", "\"A\",1\nmy notes\n");
  std::ostream out(&becameNotes);
  out << "\"C\",2" << std::endl;
  EXPECT_FALSE(becameNotes.commit());
  EXPECT_EQ(becameNotes.refusal(), Refusal::otherKind);
  // A refusal is no system failure: it leaves error() at 0, so a caller has to look at refusal()
  // as well.
  EXPECT_EQ(becameNotes.error(), 0);
  EXPECT_EQ(folder.read("output.txt"), "\"A\",1\nmy notes\n");

  // Refused at the check: the refusal is kept, once.
  CheckedOutput input(requests.c_str(), guard);
  EXPECT_FALSE(input.check());
  EXPECT_EQ(input.refusal(), Refusal::secondInput);
  input.rollBack();
  EXPECT_EQ(input.refusal(), Refusal::secondInput);
  EXPECT_EQ(folder.read("requests.txt"), "A Al\n");
}

TEST(CheckedOutputTest, StandardOutputsFileGetsTheOutputAfterWhatItHolds) {
  const ScratchFolder folder;
  const std::string shared = folder.write("shared.txt", "");
  OutputFile standardOutput;
  standardOutput.writeTo(openForWritingUntruncated(shared.c_str()), true);
  std::ostream decisions(&standardOutput);
  // The flush puts "first" in the file before the other output opens it; left in the buffer, it
  // would come out after "second".
  decisions << "first" << std::endl;
  {
    CheckedOutput output(shared.c_str(), OutputGuard(-1, -1, standardOutput.descriptor(), judgeAsQuotedLines));
    EXPECT_TRUE(output.check());
    std::ostream out(&output);
    out << "second" << std::endl;
    EXPECT_TRUE(output.commit());
  }
  // This must land after "second", not at the place where "first" ended, six characters in, where
  // it would overwrite it.
  decisions << "third" << std::endl;  // standard output is still open
  EXPECT_TRUE(standardOutput.close());
  EXPECT_EQ(folder.read("shared.txt"), asWritten("first\nsecond\nthird\n"));
}

}  // namespace
