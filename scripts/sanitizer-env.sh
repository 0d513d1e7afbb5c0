# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: whether leak checking can
# run on this machine. LeakSanitizer stops the process's threads with
# ptrace-like means at exit; where the machine forbids that (some containers)
# every test would fail with "LeakSanitizer has encountered a fatal error", so
# leak checking is then switched off with a loud note, and the address and
# undefined-behaviour checks still run.
corvexa_leak_checks=1
corvexa_probe=$(mktemp -d)
printf 'int main(void) { return 0; }\n' > "$corvexa_probe/probe.c"
if clang -fsanitize=address "$corvexa_probe/probe.c" -o "$corvexa_probe/probe" 2>/dev/null &&
   ! ASAN_OPTIONS=detect_leaks=1 "$corvexa_probe/probe" > "$corvexa_probe/out" 2>&1; then
  corvexa_leak_checks=0
  echo "NOTE: leak checking cannot run on this machine ($(head -n 1 "$corvexa_probe/out"));" \
       "the sanitizer runs go on without it." >&2
fi
rm -rf "$corvexa_probe"
