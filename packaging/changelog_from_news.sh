#!/bin/sh
# The standalone package's changelog, in Debian's format, made from NEWS:
# one entry for each release there ("ladle-converters VERSION (DAY MONTH
# YEAR)" over a line of "="), each paragraph and each "* " item of it one
# item of the entry, signed by the maintainer at noon UTC of the release's
# day.  NEWS is the one place where the changes are written.
#
#   sh packaging/changelog_from_news.sh NEWS "NAME <MAIL>"   (to standard output)
set -eu
LC_ALL=C awk -v maintainer="$2" '
  function end_entry() {
    if (!open) return
    cmd = "date -u -R -d \"" day " 12:00\""
    if ((cmd | getline stamp) <= 0) { print "no date for " day > "/dev/stderr"; exit 1 }
    close(cmd)
    printf "\n -- %s  %s\n", maintainer, stamp
    open = 0
  }
  /^ladle-converters [0-9][0-9.]* \(.*\)$/ {
    end_entry()
    if (entries++) print ""
    version = $2
    day = $0
    sub(/^[^(]*\(/, "", day)
    sub(/\)$/, "", day)
    printf "ladle-converters (%s) unstable; urgency=medium\n\n", version
    open = 1
    fresh = 1
    next
  }
  !open || /^=+$/ { next }
  /^$/ { fresh = 1; next }
  {
    line = $0
    if (line ~ /^\* /) { sub(/^\* /, "", line); fresh = 1 }
    sub(/^ +/, "", line)
    print (fresh ? "  * " : "    ") line
    fresh = 0
  }
  END { end_entry() }
' "$1"
