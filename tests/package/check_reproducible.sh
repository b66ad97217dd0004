#!/usr/bin/env bash
# Builds the Debian package and the source tarball again, from a clone of the
# same commit in another folder, and checks that both are byte-identical to
# those of a first build. Both builds must run with the same SOURCE_DATE_EPOCH:
# when it is not set, the second takes the commit's time (git log -1
# --format=%ct), which the first build must then have had as well.
#
#   tests/package/check_reproducible.sh FIRST_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
first=$(cd "$1" && pwd)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct)
  echo "SOURCE_DATE_EPOCH is not set: the commit's time, $SOURCE_DATE_EPOCH, is used"
fi
export SOURCE_DATE_EPOCH
other=$(mktemp -d)
trap 'rm -rf "$other"' EXIT

git clone -q "$here" "$other/enroll"
git -C "$other/enroll" checkout -q "$(git -C "$here" rev-parse HEAD)"
(
  cd "$other/enroll"
  # The tests are no part of a package: the second build leaves them out.
  cmake --preset package -DENROLL_BUILD_TESTS=OFF >/dev/null
  cmake --build --preset package >/dev/null
  cpack --preset package >/dev/null
)
status=0
for file in "$first"/enroll_*.deb "$first"/enroll-*[0-9].tar.gz; do
  name=$(basename "$file")
  if cmp -s "$file" "$other/enroll/build/package/$name"; then
    echo "reproducible: $name"
  else
    echo "NOT reproducible: $name" >&2
    status=1
  fi
done
exit $status
