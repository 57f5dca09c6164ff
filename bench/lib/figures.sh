# Shared by the scripts in bench/ (sourced, not run): each round's figures
# gathered in "$work/figures", and medians of them.

# record NAME VALUE: one figure of this round.
record() { echo "$1 $2" >> "$work/figures"; }
# median: the median of the numbers on standard input, one a line ("-" when none).
median() { sort -n | awk '{a[NR]=$1} END{ if (NR) print a[int((NR+1)/2)]; else print "-" }'; }
# summary: every figure of "$work/all" (each round's figures) as the median of the rounds, beside
# the median of its rounds' ratios (NAME-ratio lines) where there are any.
summary() {
  for name in $(awk '{print $1}' "$work/all" | grep -v -- '-ratio$' | awk '!seen[$0]++'); do
    value=$(awk -v n="$name" '$1==n{print $2}' "$work/all" | median)
    ratio=$(awk -v n="$name-ratio" '$1==n{print $2}' "$work/all" | median)
    [ "$ratio" = "-" ] && ratio=""
    printf '%-30s %8s   %s\n' "$name" "$value" "$ratio"
  done
}
