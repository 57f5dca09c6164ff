# Shared by the scripts in bench/ (sourced, not run): each round's figures
# gathered in "$work/figures", and medians of them.

# record NAME VALUE: one figure of this round.
record() { echo "$1 $2" >> "$work/figures"; }
# median: the median of the numbers on standard input, one a line ("-" when none).
median() { sort -n | awk '{a[NR]=$1} END{ if (NR) print a[int((NR+1)/2)]; else print "-" }'; }
