#!/usr/bin/env bash
# Formats every C++ source of the project in place with the repository's .clang-format.
# `--check` changes nothing: it names each file that is not formatted and fails if there is one
# (scripts/test.sh runs it so). Both go over the same files.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -d '' sources < <(find core platform ui tests bench fuzz resources -type f \
    \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [[ "${1:-}" != --check ]]; then
    clang-format -i "${sources[@]}"
    exit 0
fi

unformatted=()
for source in "${sources[@]}"; do
    clang-format --dry-run -Werror "$source" >/dev/null 2>&1 || unformatted+=("$source")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
    echo "bindex: not formatted (\`bash scripts/format.sh\` formats them; \`clang-format --dry-run <file>\` shows where):" >&2
    printf '    %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "bindex: ${#sources[@]} sources formatted"
