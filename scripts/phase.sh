# Sourced by the build and test scripts: `phase <name> <command...>` runs the command and, when
# MRR_PHASE_TIMES names a file, appends "<name> <seconds> s" to it (scripts/time-ci.sh reads it).
# Returns the command's status (also where the caller tests it, which turns set -e off inside).
phase() {
  local name="$1" t0 status=0
  shift
  t0=$(date +%s)
  "$@" || status=$?
  if [ -n "${MRR_PHASE_TIMES:-}" ]; then echo "$name $(($(date +%s) - t0)) s" >>"$MRR_PHASE_TIMES"; fi
  return "$status"
}
