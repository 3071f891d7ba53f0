# Sourced by the build and test scripts: `phase <name> <command...>` runs the command and, when
# MRR_PHASE_TIMES names a file, appends "<name> <seconds> s" to it (scripts/time-ci.sh reads it).
phase() {
  local name="$1" t0
  shift
  t0=$(date +%s)
  "$@"
  if [ -n "${MRR_PHASE_TIMES:-}" ]; then echo "$name $(($(date +%s) - t0)) s" >>"$MRR_PHASE_TIMES"; fi
}
