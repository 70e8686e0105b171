#pragma once

#include "pdf/PdfPage.h"
#include "printing/MonthSheet.h"

#include <string>

namespace treplinor::printing {

// How a document is printed: a draft carries "PENTRU VERIFICARE" across every page.
struct PrintVariant {
    bool draft = false;
};

// The payment list per staircase on A4 landscape: one row per apartment with every expense column.
std::string expense_list_pdf(MonthSheet const& sheet, PrintVariant variant);
// The month's expenses summed per provider and column, per apartment type and per staircase.
std::string month_summary_pdf(MonthSheet const& sheet, PrintVariant variant);
// The invoices and funds that make the month's total to collect, with the signers' places.
std::string calculation_basis_pdf(MonthSheet const& sheet, PrintVariant variant);

// Shared by the documents: the page setup of a variant and the association's block with the title; returns the y
// under it.
pdf::PageSetup page_setup(pdf::Orientation orientation, PrintVariant variant);
double document_heading(pdf::PdfPage& page, MonthSheet const& sheet, std::string const& title);

}
