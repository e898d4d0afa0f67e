# shellcheck shell=bash
# readme_block README NAME: prints the indented code block that follows the line
# "<!-- readme-test: NAME -->" in README, without its four-space indent. The tests run these
# lines as they stand, so the README shows exactly what was tried. Fails (status 1, with a
# line on stderr) when the marker is missing or there twice, or no block follows it.
readme_block() {
  awk -v marker="<!-- readme-test: $2 -->" '
    $0 == marker { found++; inside = 1; started = 0; blank = ""; next }
    !inside { next }
    /^    / {
      if (started) { block = block blank }
      started = 1; blank = ""; block = block substr($0, 5) "\n"; next
    }
    /^[[:space:]]*$/ { if (started) { blank = blank "\n" }; next }
    { inside = 0 }
    END {
      if (found != 1) {
        print "readme_block: \"" marker "\" is in the README " found + 0 " times" > "/dev/stderr"; exit 1
      }
      if (block == "") { print "readme_block: no indented block after " marker > "/dev/stderr"; exit 1 }
      printf "%s", block
    }' "$1"
}
