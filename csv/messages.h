// Every line enroll-csv writes on standard error (and its help on standard
// output), worded here; the words both programs say alike are
// platform/phrases.h's, and the system's reason for a failure is reasonFor's
// (platform/complaint.h).
//
// Each line is "enroll-csv: PATH: reason" -- for a row of the sheet
// "enroll-csv: SHEET: row N: reason" --, written as one MessageLine
// (platform/message_line.h), so that nothing allocates and no other
// program's line lands inside it.

#ifndef ENROLL_CSV_MESSAGES_H_
#define ENROLL_CSV_MESSAGES_H_

#include "csv/column_choice.h"
#include "csv/conversion.h"
#include "files/output_guard.h"

// The usage lines, after "enroll-csv: " and the problem with the command
// line, on standard error.
void sayUsageProblem(const char* problem, const char* argument);

// The usage lines and what each option does, on standard output.
void sayHelp();

// "enroll-csv: PATH: reason" for the errno value error ("enroll-csv:
// reason" when path is null).
void sayFileFailure(const char* path, int error);

// Why the output may not be written over, for the kind being written.
void sayOutputRefusal(const char* path, Refusal refusal, SheetKind kind);

// Why the conversion of the sheet stopped at a row.
void saySheetFault(const char* sheet, const ConversionOptions& options, const Conversion& conversion);

// What was taken of the sheet, once it is converted and the output written.
void sayWhatWasTaken(const char* sheet, const char* output, const ConversionOptions& options,
                     const Conversion& conversion);

#endif  // ENROLL_CSV_MESSAGES_H_
