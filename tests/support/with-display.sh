#!/usr/bin/env bash
# Runs a test program with an X display: the one named by DISPLAY, otherwise a private Xvfb server
# through xvfb-run. Exits 77 (the test's skip code) only when neither exists.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
echo "no display and no xvfb-run: skipped" >&2
exit 77
