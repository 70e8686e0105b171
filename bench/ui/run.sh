#!/usr/bin/env bash
# Figures of the UI in Chromium: the kit's data table and PDF viewer (targets: 150, 100, 16 and 500 ms),
# the apartments register with 2,000 units against the local service (targets: 1.5 s and 50 ms), the month's
# distribution with 2,000 apartments and 40 invoices (menu click to every preview shown under 1.5 s), the
# spreadsheet reader (xlsx 20,000 × 10 under 2 s, CSV 50,000 lines under 1 s, the window never blocked over 50 ms),
# and the payment-list PDF (300 apartments × 12 columns under 1 s, 2,000 apartments under 5 s).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build}
node bench/ui/measure-table-pdf.mjs 5
node bench/ui/measure-apartments.mjs "$build_dir/service/treplinor-service" 5
node bench/ui/measure-distribution.mjs "$build_dir/service/treplinor-service" 5
node bench/ui/measure-sheets.mjs 5
node bench/ui/measure-bill-pdf-chromium.mjs 5
