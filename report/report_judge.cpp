/*
 * Reaches the verdict by running the descriptor's contents through ReportShape.
 */
#include "report/report_judge.h"

#include "files/contents_verdict.h"
#include "report/report_shape.h"

Verdict judgeAsReport(int fd) { return verdictOnContents<ReportShape>(fd); }
