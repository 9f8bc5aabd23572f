# What the check scripts share: a count of failures, `fail MESSAGE`, which says one and counts it,
# and `finish NAME`, the last line of a script: status 1 with the count if anything failed, else
# "NAME: all passed".
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failure(s)" >&2
        exit 1
    fi
    echo "$1: all passed"
}
