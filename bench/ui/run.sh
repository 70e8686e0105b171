#!/usr/bin/env bash
# Figures of the UI kit's data table and PDF viewer in Chromium (targets: 150, 100, 16 and 500 ms).
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/ui/measure-table-pdf.mjs 5
