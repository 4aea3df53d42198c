#!/usr/bin/env bash
# The core library must not include Qt: its folders are checked here.
set -u
src="$1"
hits=$(grep -rnE '#\s*include\s*[<"]Q[A-Za-z]' "$src"/platform "$src"/components "$src"/engine "$src"/content "$src"/versions "$src"/ui "$src"/startup 2>/dev/null)
if [ -n "$hits" ]; then
  echo "Qt header included in the core library:"; echo "$hits"; exit 1
fi
echo "core library is free of Qt"
