#!/bin/sh
# The strip of the package's programs and libraries: the symbols and the sections no one reads at
# run time (the compiler's .comment and .note), as Debian's dh_strip does.
exec strip --remove-section=.comment --remove-section=.note "$@"
