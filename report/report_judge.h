// The judge enroll gives its output guard (files/output_guard.h): a file the
// report may be written over is empty or holds report lines only
// (report/report_shape.h).

#ifndef ENROLL_REPORT_REPORT_JUDGE_H_
#define ENROLL_REPORT_REPORT_JUDGE_H_

#include "files/output_guard.h"

// The verdict on the regular file open on fd, read from its start: anything
// but report lines is refused as otherKind (files/contents_verdict.h).
Verdict judgeAsReport(int fd);

#endif  // ENROLL_REPORT_REPORT_JUDGE_H_
