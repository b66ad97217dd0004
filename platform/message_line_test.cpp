/*
 * Builds lines through MessageLine and compares what reaches descriptor 2 with the same text
 * joined as plain strings. Each case pairs a function that fills a line with its expected bytes,
 * and one loop runs them all on a fresh line. The long strings are held by reference and outlive
 * every write, since the line may point into them until then.
 */
#include "platform/message_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/capture_stderr.h"
#include "tests/support/text_mode.h"

namespace {

// Whatever the mix of short pieces (copied), long ones (written from where
// they are) and numbers, the bytes come out whole and in order, where the
// pieces, the buffer or the numbers' slots run out too. (That a line is one
// write is watched from outside: tests/faults/check_writes.py.)
TEST(MessageLineTest, EveryPieceComesOutInOrder) {
  const std::string room(1024, 'r');  // as much as the buffer holds
  // Longer than the whole buffer, so it is gathered from where it is even when the buffer is
  // empty.
  const std::string wide(3000, 'w');
  struct Case {
    const char* what;
    std::function<void(MessageLine&)> build;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"more short pieces than can be gathered",
       [](MessageLine& line) {
         // Each copy extends the piece before it, so these adds end as one piece of 80 bytes.
         for (int k = 0; k < 40; ++k) {
           line.add("ab");
         }
       },
       [] {
         std::string all;
         for (int k = 0; k < 40; ++k) {
           all += "ab";
         }
         return all;
       }()},
      {"more long pieces than can be gathered, a short one before each",
       [&wide](MessageLine& line) {
         line.add("<");
         for (int k = 0; k < 20; ++k) {
           line.add(wide).decimal(k);
         }
       },
       [&wide] {
         std::string all = "<";
         for (int k = 0; k < 20; ++k) {
           all += wide + std::to_string(k);
         }
         return all;
       }()},
      {"a buffer filled exactly, then a number and a long piece",
       [&room, &wide](MessageLine& line) { line.add("a").add(room.substr(1)).grouped(1234567).add(wide).add("z"); },
       "a" + room.substr(1) + "1,234,567" + wide + "z"},
      {"more numbers than slots once the buffer is full, and long pieces between them",
       [&room, &wide](MessageLine& line) {
         // This leaves the buffer no room, so the first number, "0", already takes a slot.
         line.add(room);
         for (int k = 0; k < 30; ++k) {
           line.grouped(1000LL * k);
           if (k % 3 == 0) {
             line.add(wide);
           }
         }
       },
       [&room, &wide] {
         std::string all = room;
         for (int k = 0; k < 30; ++k) {
           all += k == 0 ? "0" : std::to_string(k) + ",000";
           if (k % 3 == 0) {
             all += wide;
           }
         }
         return all;
       }()},
      {"the pieces run out on a number kept in a slot, then the buffer fills again",
       [&room, &wide](MessageLine& line) {
         // When the pieces have run out, number() writes the line before it takes a slot. Were
         // that left to gather(), write() would set numbersUsed_ to 0 with the new slot still
         // waiting, and a later number could overwrite its digits.
         line.add(room);
         for (int k = 0; k < 10; ++k) {
           line.add(wide);
         }
         for (int k = 1; k <= 6; ++k) {
           line.decimal(k);
         }
         line.add(room);
         for (int k = 7; k <= 13; ++k) {
           line.decimal(k);
         }
       },
       [&room, &wide] {
         std::string all = room;
         for (int k = 0; k < 10; ++k) {
           all += wide;
         }
         all += "123456" + room + "78910111213";
         return all;
       }()},
      {"numbers at their edges",
       [](MessageLine& line) {
         // 2147483647 is the largest 32-bit int, and 999 the largest count that gets no comma.
         line.decimal(0).add(" ").decimal(2147483647).add(" ").grouped(0).add(" ").grouped(999);
       },
       "0 2147483647 0 999"},
      {"empty pieces", [](MessageLine& line) { line.add("").add("x").add(""); }, "x"},
  };
  for (const Case& c : cases) {
    CaptureStderr capture;
    MessageLine line(2);
    c.build(line);
    line.add("\n").write();
    EXPECT_EQ(capture.text(), asWritten(c.text + "\n")) << c.what;
  }
}

}  // namespace
