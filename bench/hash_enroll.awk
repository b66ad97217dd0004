# The same decisions as enroll, for well-formed files, with an associative
# array (a hash table) instead of the ordered table and its scan: a yardstick
# for the benchmarks, not a second implementation of the tool. Decisions go
# to standard output, flushed line by line as enroll does (so that the two
# compare on the lookup, not on buffering); the report, sorted by
# LC_ALL=C sort, to the file named by -v report=FILE.
#
#   awk -v report=report.txt -f bench/hash_enroll.awk courses.txt enrollment.txt
function load(k, name) {
  for (k = 0; k < word[1]; k++) {
    name = word[2 + 2 * k]
    if (!(name in capacity)) { capacity[name] = word[3 + 2 * k] + 0; taken[name] = 0 }
  }
  loaded = 1
}
FNR == NR { for (i = 1; i <= NF; i++) word[++words] = $i; next }
!loaded { load() }
NF > 0 {
  student = $0; sub(/^[ \t]*[^ \t]+[ \t]+/, "", student)
  if (($1 in capacity) && taken[$1] < capacity[$1]) { print student " has enrolled in " $1; taken[$1]++ }
  else print student " cannot be enrolled in " $1
  fflush()
}
END {
  if (!loaded) load()
  printf "" > report; close(report)
  for (name in capacity) printf "\"%s\",%d\n", name, taken[name] | ("LC_ALL=C sort > " report)
}
