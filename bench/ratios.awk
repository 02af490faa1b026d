# Reads Google Benchmark CSV with repetitions and prints each median CPU time as a
# ratio to the "memcpy" baseline measured in the same run, against the target each
# benchmark carries as a user counter (0 or none for the baseline).
# Columns: name,iterations,real_time,cpu_time,time_unit,...,target
NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
$1 !~ /_median"?$/ { next }
{
  name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
  n = split(name, part, "/")
  what[++count] = part[1]; size[count] = part[2]
  t = $(col["cpu_time"])
  unit = $(col["time_unit"])
  if (unit == "us") t *= 1e3; else if (unit == "ms") t *= 1e6; else if (unit == "s") t *= 1e9
  median[count] = t
  target[count] = ("target" in col) && $(col["target"]) > 0 ? $(col["target"]) : ""
  if (part[1] == "memcpy") base = t
}
END {
  if (!base) { print "no memcpy measurement" > "/dev/stderr"; exit 1 }
  printf "%-26s %-10s %12s %8s %8s  %s\n", "benchmark", "size", "median ms", "ratio", "target", "met"
  for (i = 1; i <= count; i++) {
    ratio = median[i] / base
    met = target[i] == "" ? "" : (ratio <= target[i] ? "yes" : "NO")
    tgt = target[i] == "" ? "" : sprintf("<= %g", target[i])
    printf "%-26s %-10s %12.3f %8.2f %8s  %s\n", what[i], size[i], median[i] / 1e6, ratio, tgt, met
  }
}
